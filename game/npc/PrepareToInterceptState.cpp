/*
 * Walks the goalkeeper toward the point where the shot's line meets the plane he stands on, then
 * hands over to the dive once the ball is near. Enter works out the intercept and a clamped
 * walking target once. Tick then chooses by distance between AlignWithBall, which passes that
 * stored target to the movement component and the animator at intervals, and DiveState. Exit stops
 * the walk and zeroes the direction parameter so that neither carries on into the next state.
 */
#include "game/npc/PrepareToInterceptState.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "game/foundation/MathHelpers.h"
#include "game/npc/AnimatorParameters.h"
#include "game/npc/DiveState.h"
#include "game/npc/GoalKeeperStateMachine.h"

#include <cmath>

namespace Vantoro::GoalKeeper {

void PrepareToInterceptState::Enter() {
    GoalkeeperBaseState::Enter();
    GoalKeeperStateMachine* owner = Owner();
    _goalHalfWidth = 5;
    _isIdle = true;
    target = &owner->transform();
    BallPhysics* physics = owner->Ball ? owner->Ball->Physics() : nullptr;
    // Without a ball or its physics, both points keep whatever values they already had.
    if (!physics) return;
    _interceptPoint = CommonUI::MathHelpers::LinePlaneIntersection(
        owner->Ball->Position(), physics->Destination(), target->forward(), owner->Position());
    const engine::Vector3 local = target->InverseTransformPoint(_interceptPoint);
    // A line along his plane crosses it nowhere (or everywhere): he holds the middle then.
    const float x = std::isfinite(local.x) ? local.x : 0.0f;
    // A local x of 7 is cut to 5, giving (5, 0, -2) in his own frame.
    _moveTargetPosition =
        target->TransformPoint({engine::Mathf::Clamp(x, -_goalHalfWidth, _goalHalfWidth), 0, -2});
}

void PrepareToInterceptState::Tick() {
    GoalKeeperStateMachine* owner = Owner();
    const float distance = owner->DistanceOfBallToGoal();
    // At exactly 20 units or nearer he dives whatever the range test says; farther out he re-aims
    // only while the ball is in shoot range.
    if (owner->IsBallInShootRange() && distance > 20)
        AlignWithBall();
    else if (distance <= 20)
        owner->ChangeState<DiveState>();
}

void PrepareToInterceptState::AlignWithBall() {
    GoalKeeperStateMachine* owner = Owner();
    if (_timeSinceLastUpdate <= 0 && owner->Ball && target) {
        // Leaving here skips the countdown below, so it stays expired and the test is repeated on
        // the next call.
        if (owner->Ball->Position().z > target->position().z) return;
        _timeSinceLastUpdate = owner->ReaimInterval();
        const float x = owner->Position().x;
        if (CharacterMovement* mover = owner->Movement.Get()) {
            // A gap of 0.2 units counts as arrived; 0.25 or more keeps him walking.
            mover->Moving = std::fabs(x - _moveTargetPosition.x) >= 0.25f;
            mover->SetMoveTarget(_moveTargetPosition);
        }
        // The side is judged against the unclamped intercept, so a wide shot can still set a
        // direction after he has reached the clamped target.
        if (std::fabs(x - _interceptPoint.x) <= 0.25f) {
            _moveDirection = Direction::Middle;
            _isIdle = true;
        } else if (x > _interceptPoint.x) {
            _moveDirection = Direction::Right;
            _isIdle = false;
        } else {
            _moveDirection = Direction::Left;
            _isIdle = false;
        }
        if (engine::Animator* animator = Animator())
            animator->SetFloat(Params::MoveDirection, static_cast<float>(_moveDirection));
    }
    _timeSinceLastUpdate -= engine::Time::deltaTime();
}

void PrepareToInterceptState::Exit() {
    GoalkeeperBaseState::Exit();
    if (CharacterMovement* mover = Owner()->Movement.Get()) mover->Moving = false;
    if (engine::Animator* animator = Animator()) animator->SetFloat(Params::MoveDirection, 0);
}

void PrepareToInterceptState::AnimatorMove() {
    // While he walks, the movement component drives him, and root motion would add the clip's own
    // displacement to that.
    if (_isIdle) ApplyRootMotion();
}

} // namespace Vantoro::GoalKeeper
