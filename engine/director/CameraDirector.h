#pragma once

#include "engine/core/EnumNames.h"
#include "engine/director/VirtualCamera.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {

ENGINE_ENUM(CameraBlendStyle, EaseInOut, Linear, Cut);

/// Films the scene through virtual cameras: put it on the main camera's object. Once per frame, at
/// the late update (after the after-update hooks, with or without a window), it picks the live
/// virtual camera (the enabled one of highest priority; on a tie the one enabled or re-prioritised
/// last) and places its object, and the field of view of its Camera, on that camera's pose. When the
/// live camera changes it blends from where the camera was to the new one over `blendTime` seconds
/// of scaled time: position and lens along the way, and the aim point too when both views look at
/// something, so what they look at stays in frame all through the blend. The first live camera is
/// taken without a blend.
class CameraDirector : public Component {
public:
    /// The frame's camera step: virtual cameras note priorities and move, then every director places its
    /// camera.
    static void RunAll();
    float blendTime = 1;
    CameraBlendStyle blendStyle = CameraBlendStyle::EaseInOut;

    /// The live virtual camera (the one blended to during a blend); null when none is enabled.
    VirtualCamera* ActiveVirtualCamera() const { return _live.Get(); }
    bool IsBlending() const { return _blending; }
    /// 0..1 through the current blend (1 when not blending).
    float BlendProgress() const;
    /// Picks the live camera and places this object (RunAll calls this).
    void Place(float dt);

    /// Every enabled director on an active object.
    static const std::vector<CameraDirector*>& All();

    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<VirtualCamera> _live;
    bool _hadLive = false;
    bool _blending = false;
    float _blendElapsed = 0, _blendDuration = 0;
    Vector3 _fromPosition;
    Quaternion _fromRotation;
    float _fromFieldOfView = 60;
    bool _fromAims = false;
    Vector3 _fromAim;
    // Where the camera aims now (for a blend that starts half way through another).
    bool _aims = false;
    Vector3 _aim;
};

} // namespace engine
