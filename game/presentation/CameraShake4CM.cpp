/*
 * Holds a virtual camera's noise gains up for as long as a countdown lasts: ShakeCamera refills
 * the shared time left and starts a routine that sets the gains each frame until that time runs
 * out. OnStart first sets both gains to 0, so the camera is still until a shake begins.
 */
#include "game/presentation/CameraShake4CM.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

namespace Vantoro {

void CameraShake4CM::OnCreate() {
    // A holder already being destroyed does not count, so a newcomer can take its place instead of
    // destroying itself.
    if (_instance && _instance.Get() != this && !_instance->IsDestroying()) {
        engine::Destroy(this);
        return;
    }
    _instance = this;
}

void CameraShake4CM::OnStart() {
    engine::CameraNoise* noise = Noise();
    ENGINE_REQUIRE(noise, Error, "CameraShake4CM needs a virtual camera with a noise channel");
    _hasNoise = true;
    noise->amplitudeGain = 0;
    noise->frequencyGain = 0;
}

void CameraShake4CM::ShakeCamera() {
    _shakeElapsedTime = shakeDuration;
    StartRoutine(Shake());
}

engine::Routine CameraShake4CM::Shake() {
    if (!virtualCamera && !_hasNoise) co_return;
    while (_shakeElapsedTime > 0) {
        if (engine::CameraNoise* n = Noise()) {
            n->amplitudeGain = shakeAmplitude;
            n->frequencyGain = shakeFrequency;
        }
        // Counts scaled time, so slow motion stretches a shake: 0.3 seconds at a time scale of
        // 0.18 last about 1.7 real seconds.
        _shakeElapsedTime -= engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    if (engine::CameraNoise* n = Noise()) n->amplitudeGain = 0; // the frequency keeps its shaking value
    _shakeElapsedTime = 0;
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::CameraShake4CM) {
    using Vantoro::CameraShake4CM;
    type.Field("shakeAmplitude", &CameraShake4CM::shakeAmplitude);
    type.Field("shakeFrequency", &CameraShake4CM::shakeFrequency);
    type.Field("shakeDuration", &CameraShake4CM::shakeDuration);
    type.Field("virtualCamera", &CameraShake4CM::virtualCamera);
    type.Operation("ShakeCamera", &CameraShake4CM::ShakeCamera);
}
