#pragma once

#include "engine/core/EnumNames.h"
#include "engine/core/Quaternion.h"
#include "engine/director/CameraNoise.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <cstdint>
#include <vector>

namespace engine {

/// Axes the follow offset is measured in: the world's, or the followed object's own.
ENGINE_ENUM(FollowSpace, World, Target);

/// A description of a view for the CameraDirector: where it sits (following a target at an offset,
/// with damping), where it looks (at a target, with damping) and how it shakes (its noise channel).
///
/// Every enabled virtual camera moves its own object once per frame at the late update,
/// after everything else has moved, live or not, so a camera that goes live is already in place.
/// Without `follow` it stays where it is; without `lookAt` it keeps its object's rotation. Noise is
/// added on top of that pose for the director and never written back to the object.
///
/// Damping values are roughly the seconds it takes to catch up with the target (0 sticks to it).
class VirtualCamera : public Component {
public:
    /// The enabled camera of highest priority is live; on a tie the one enabled or re-prioritised last.
    int priority = 10;
    Ref<Transform> follow;
    Vector3 followOffset{0, 3, -6};
    FollowSpace followSpace = FollowSpace::World;
    /// Per world axis.
    Vector3 followDamping{1, 1, 1};
    Ref<Transform> lookAt;
    /// Aim point relative to the look-at target, in world axes.
    Vector3 lookAtOffset;
    float lookAtDamping = 0.5f;
    /// Lens the director gives the camera while this one is live.
    float fieldOfView = 60;
    CameraNoise noise;

    /// Sets the priority and makes this the most recent change, so it wins ties at once.
    void SetPriority(int value);
    /// The pose the director shows for this camera: its object's pose with noise on top.
    Vector3 statePosition() const { return _statePosition; }
    Quaternion stateRotation() const { return _stateRotation; }
    /// The point it aims at (look-at target plus offset); false when it has no look-at target.
    bool AimPoint(Vector3& point) const;
    /// Moves the camera after its targets by `dt` seconds and works out its noise.
    void UpdateState(float dt);
    /// Puts the camera on its targets at once, without damping (after a teleport).
    void SnapToTargets();
    /// Order of the last enable or priority change; later wins ties.
    uint64_t activationStamp() const { return _stamp; }
    /// Notices a priority written straight into the field (the director calls this each frame).
    void NotePriority();

    /// Every enabled virtual camera on an active object.
    static const std::vector<VirtualCamera*>& All();

    void OnEnable() override;
    void OnDisable() override;

private:
    void Place(float dt, bool snap);
    uint64_t _stamp = 0;
    int _notedPriority = 0;
    bool _needsSnap = true;
    float _noiseTime = 0;
    Vector3 _statePosition;
    Quaternion _stateRotation;
};

} // namespace engine
