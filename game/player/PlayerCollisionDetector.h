#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <vector>

namespace Vantoro {

/// The carrier's hit sensor: the first enemy or obstacle he touches loses the run and throws him
/// down as a ragdoll made of his model's limb colliders.
class PlayerCollisionDetector : public engine::Component {
public:
    ENGINE_MEMBER_ENUM(HitState, Enemy = 0, Obstacle = 1);

    /// Raised by the trigger test; the detector's own Hit is subscribed once.
    engine::Event<HitState> OnPlayerHit;

    const std::vector<engine::Ref<engine::Collider>>& RagdollColliders() const { return _ragdollColliders; }
    bool TriggerDetectionIsActive() const { return _triggerDetectionIsActive; }

    void OnCreate() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    /// A skin put a new model on: its limbs are the ragdoll now.
    void OnSkinModelChanged() { Init(); }

private:
    void Init();
    void GetRagdoll();
    void Hit(HitState state);
    void OnObstacleOrEnemyHit();
    void ActivateRagdoll();

    std::vector<engine::Ref<engine::Collider>> _ragdollColliders;
    engine::Ref<engine::Rigidbody> _rigidbody;
    bool _triggerDetectionIsActive = true;
    engine::Ref<engine::Animator> _animator;
};

} // namespace Vantoro
