/*
 * Works out where a shot crosses the keeper's plane, starts the matching dive and waits for its
 * end. A catch reported meanwhile is only noted; the end of the animation then decides between
 * CaughtBallState and MissedShotState. Exit removes both listeners and resets the animator.
 */
#include "game/npc/DiveState.h"

#include "game/foundation/EventManager.h"
#include "game/foundation/MathHelpers.h"
#include "game/npc/AnimatorParameters.h"
#include "game/npc/CaughtBallState.h"
#include "game/npc/GoalKeeperStateMachine.h"
#include "game/npc/MissedShotState.h"

namespace Vantoro::GoalKeeper {

void DiveState::Enter() {
    GoalkeeperBaseState::Enter();
    GoalKeeperStateMachine* owner = Owner();
    // Both listeners are added before the early returns below, so Exit can remove them whichever
    // way Enter ends.
    CommonUI::EventManager::AddListener(this, &DiveState::Handle_DiveAnimationEnded);
    owner->OnCatchBall.Add(this, &DiveState::Handle_OnCatchBall);
    BallPhysics* physics = owner->Ball ? owner->Ball->Physics() : nullptr;
    if (!physics) return;
    const engine::Vector3 destination = physics->Destination();
    // A ball that lands short of him needs no dive.
    if (destination.z < owner->Position().z) return;
    // The plane faces along z through the keeper, so this is the point where the ball's line
    // reaches his z.
    _interceptPoint = CommonUI::MathHelpers::LinePlaneIntersection(owner->Ball->Position(), destination,
                                                                   {0, 0, 1}, owner->Position());
    const engine::Vector3 local = owner->transform().InverseTransformPoint(_interceptPoint);
    // Measured in his own frame: x = 2 dives right, -2 left, and 1 or exactly 1.25 counts as the
    // middle.
    if (local.x > 1.25f) {
        _diveDirection = Direction::Right;
    } else if (local.x < -1.25f) {
        _diveDirection = Direction::Left;
    } else {
        _diveDirection = Direction::Middle;
        if (CharacterMovement* mover = owner->Movement.Get()) mover->Moving = false;
    }
    engine::Animator* animator = Animator();
    if (!animator) return;
    if (_diveDirection == Direction::Middle) {
        animator->SetTrigger(Params::DiveMiddle);
    } else {
        animator->SetTrigger(Params::Dive);
        animator->SetFloat(Params::Direction, static_cast<float>(_diveDirection));
        // Height is passed as a share of his own: a crossing at 1 for a keeper of Height 2 gives
        // 0.5.
        animator->SetFloat(Params::Height, local.y / owner->Height);
    }
}

void DiveState::Handle_OnCatchBall() {
    _isBallCaught = true;
}

void DiveState::Handle_DiveAnimationEnded(const DiveAnimationEnded&) {
    if (_isBallCaught)
        Owner()->ChangeState<CaughtBallState>();
    else
        Owner()->ChangeState<MissedShotState>();
}

void DiveState::Exit() {
    GoalkeeperBaseState::Exit();
    CommonUI::EventManager::RemoveEventListener(this, &DiveState::Handle_DiveAnimationEnded);
    Owner()->OnCatchBall.Remove(this, &DiveState::Handle_OnCatchBall);
    engine::Animator* animator = Animator();
    if (!animator) return;
    animator->SetFloat(Params::Direction, 0);
    // Clears a trigger the animator has not consumed, which could otherwise start a dive later.
    animator->ResetTrigger(_diveDirection == Direction::Middle ? Params::DiveMiddle : Params::Dive);
}

void DiveState::AnimatorIK(int) {
    HandleHandIK(0.1f);
}

} // namespace Vantoro::GoalKeeper
