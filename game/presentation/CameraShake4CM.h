#pragma once

#include "engine/director/VirtualCamera.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace Vantoro {

/// Shakes the follow camera through its noise channel for a fixed time (kicks and hits).
class CameraShake4CM : public engine::Component {
public:
    static CameraShake4CM* Instance() { return _instance.Get(); }

    float shakeAmplitude = 1.2f;
    float shakeFrequency = 2.0f;
    float shakeDuration = 0.3f;
    engine::Ref<engine::VirtualCamera> virtualCamera;

    /// Starts a shake of shakeDuration; a renewal while one runs resets the time left, and every
    /// running shake counts it down, so a renewed shake ends sooner.
    void ShakeCamera();
    float ShakeTimeLeft() const { return _shakeElapsedTime; }

    void OnCreate() override;
    void OnStart() override;

private:
    engine::Routine Shake();
    engine::CameraNoise* Noise() const { return virtualCamera ? &virtualCamera->noise : nullptr; }

    static inline engine::Ref<CameraShake4CM> _instance;
    float _shakeElapsedTime = 0;
    bool _hasNoise = false;
};

} // namespace Vantoro
