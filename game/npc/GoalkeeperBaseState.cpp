/*
 * Supplies the defaults that the keeper's states inherit: tracing on entry, foot IK on the
 * animator's IK pass and root motion on its move pass. Everything is reached through Owner, and
 * the helpers return quietly when the machine or animator is missing. Hand IK is not part of the
 * defaults; a state has to call it.
 */
#include "game/npc/GoalkeeperBaseState.h"

#include "engine/core/Trace.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "game/npc/GoalKeeperStateMachine.h"

#include <nlohmann/json.hpp>

namespace Vantoro::GoalKeeper {

GoalKeeperStateMachine* GoalkeeperBaseState::Owner() {
    // Looked up on first use and then cached, so a state must stay with the machine it first
    // found.
    if (!_owner) _owner = GetMachine<GoalKeeperStateMachine>();
    return _owner;
}

engine::Animator* GoalkeeperBaseState::Animator() {
    GoalKeeperStateMachine* owner = Owner();
    return owner ? owner->Animator.Get() : nullptr;
}

void GoalkeeperBaseState::Enter() {
    // Every state's entry passes here: the trace's record of the keeper's mind.
    engine::Trace::Emit("keeper", {{"state", StateName()}});
}

void GoalkeeperBaseState::AnimatorIK(int) {
    HandleFootIK(1);
}

void GoalkeeperBaseState::AnimatorMove() {
    ApplyRootMotion();
}

void GoalkeeperBaseState::ApplyRootMotion() {
    engine::Animator* animator = Animator();
    GoalKeeperStateMachine* owner = Owner();
    if (!animator || !owner) return;
    const engine::Vector3 delta = animator->deltaPosition();
    const engine::Quaternion turn = animator->deltaRotation();
    engine::Transform& body = owner->transform();
    // The frame's turn is multiplied on the left, so it applies in world space on top of the
    // body's current rotation.
    body.SetPositionAndRotation(body.position() + delta, turn * body.rotation());
}

void GoalkeeperBaseState::HandleFootIK(float weight) {
    engine::Animator* animator = Animator();
    GoalKeeperStateMachine* owner = Owner();
    if (!animator || !owner) return;
    const engine::AvatarIKGoal feet[] = {engine::AvatarIKGoal::LeftFoot, engine::AvatarIKGoal::RightFoot};
    for (auto foot : feet) {
        // Weights are set for both feet before any ray is cast, so they hold even for a foot whose
        // ray finds nothing.
        animator->SetIKPositionWeight(foot, weight);
        animator->SetIKRotationWeight(foot, weight);
    }
    const float reach = owner->FeetDistanceToGround;
    for (auto foot : feet) {
        const engine::Vector3 at = animator->GetIKPosition(foot);
        engine::RaycastHit hit;
        // Trigger volumes are ignored so that sensors are not taken for ground.
        if (!engine::Physics::Raycast(at + engine::Vector3::up(), engine::Vector3::down(), hit, reach,
                                      owner->WalkableMask.value, engine::QueryTriggerInteraction::Ignore))
            continue;
        // The foot is held off the surface by the same distance: ground at height 0 with 0.1 puts
        // it at 0.1.
        animator->SetIKPosition(foot, hit.point + engine::Vector3::up() * reach);
        // The hit normal serves as up, tilting the foot to the slope while it points the keeper's
        // way.
        animator->SetIKRotation(foot,
                                engine::Quaternion::LookRotation(owner->transform().forward(), hit.normal));
    }
}

void GoalkeeperBaseState::HandleHandIK(float weight) {
    engine::Animator* animator = Animator();
    GoalKeeperStateMachine* owner = Owner();
    if (!animator || !owner || !owner->Ball) return;
    const engine::AvatarIKGoal hands[] = {engine::AvatarIKGoal::LeftHand, engine::AvatarIKGoal::RightHand};
    const engine::Vector3 ball = owner->Ball->Position();
    for (auto hand : hands) {
        animator->SetIKPositionWeight(hand, weight);
        animator->SetIKRotationWeight(hand, weight);
        // Both hands get the same target, the ball's position.
        animator->SetIKPosition(hand, ball);
        animator->SetIKRotation(hand, engine::Quaternion::LookRotation(owner->transform().forward(), ball));
    }
}

} // namespace Vantoro::GoalKeeper
