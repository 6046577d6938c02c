#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Vantoro {

/// A render-time shaker: offsets its cameras just before each one draws and puts them back just
/// after, so nothing else in the frame sees a shaken camera. An effect drives it by passing its own
/// elapsed time to DoAnimation; cameras take part once FetchCameras has listed them.
class CameraShake : public engine::Component {
public:
    ENGINE_MEMBER_ENUM(ShakeSpace, Screen = 0, World = 1);

    /// Kept for scene data; nothing reads these.
    static inline bool editorPreview = true;
    bool shakeEnabled = false;

    bool useMainCamera = true;
    std::vector<engine::Ref<engine::Camera>> cameras;
    /// Seconds before the shake begins.
    float delay = 0;
    /// Seconds the shake lasts after the delay.
    float duration = 1;
    ShakeSpace shakeSpace = ShakeSpace::Screen;
    /// Largest offset per axis.
    engine::Vector3 shakeStrength{0.1f, 0.1f, 0.1f};
    /// Strength over the shake's own time, 0 when it begins and 1 when it ends.
    engine::AnimationCurve shakeCurve = engine::AnimationCurve::Linear(0, 1, 1, 0);
    /// Above 0: a new offset is drawn only this often (seconds), held in between.
    float shakesDelay = 0;

    /// Lists the cameras to shake: the main camera when useMainCamera is set (replacing the list),
    /// else the listed ones; every listed camera starts with no saved position.
    void FetchCameras();
    void StartShake();
    void StopShake();
    /// One step of the effect, `time` seconds after it began.
    void DoAnimation(float time);

    void OnPreRenderCamera(engine::Camera& camera);
    void OnPostRenderCamera(engine::Camera& camera);

    static void RegisterStaticCallback(CameraShake* cameraShake);
    static void UnregisterStaticCallback(CameraShake* cameraShake);
    /// Whether the render notifications are subscribed (while any shaker is shaking).
    static bool CallbackRegistered() { return _sCallbackRegistered; }

    bool IsShaking() const { return _isShaking; }
    engine::Vector3 ShakeVector() const { return _shakeVector; }
    bool HasCamera(const engine::Camera& camera) const;

    void OnDisable() override;

    /// Forgets the shakes and the render notifications (a fresh context has neither).
    static void ResetStatics();

private:
    /// A camera's local position, saved before it draws, with whether this draw saved it.
    struct PreRenderPosition {
        engine::Ref<engine::Camera> camera;
        engine::Vector3 position;
        bool saved = false;
    };

    static void HandlePreRender(engine::Camera& camera);
    static void HandlePostRender(engine::Camera& camera);
    PreRenderPosition* Find(const engine::Camera& camera);
    void RestoreAll();

    bool _isShaking = false;
    std::vector<PreRenderPosition> _camerasPreRenderPosition;
    engine::Vector3 _shakeVector;
    float _delaysTimer = 0;

    static inline bool _sCallbackRegistered = false;
    static inline std::vector<engine::Ref<CameraShake>> _sCameraShakes;
};

} // namespace Vantoro
