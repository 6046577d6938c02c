/*
 * Keeps the goalkeeper level with the ball until play calls for another state. Each tick re-aims
 * first and then tests the exits: a ball in shoot range while he is in the field leads to
 * ChaseState, and one within 20 units while he is not leads to DiveState. Two callbacks also leave
 * the state: a launch leads to PrepareToInterceptState, and contact with the player in the field
 * leads to ChaseState. The launch subscription lasts from Enter to Exit, so the two must run as a
 * pair.
 */
#include "game/npc/TendGoalState.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "game/npc/AnimatorParameters.h"
#include "game/npc/ChaseState.h"
#include "game/npc/DiveState.h"
#include "game/npc/GoalKeeperStateMachine.h"
#include "game/npc/PrepareToInterceptState.h"

#include <cmath>

namespace Vantoro::GoalKeeper {

namespace {
// Gives null both when there is no ball and when the ball has no physics, so callers need a single
// test.
BallPhysics* PhysicsOf(GoalKeeperStateMachine& owner) {
    return owner.Ball ? owner.Ball->Physics() : nullptr;
}
} // namespace

void TendGoalState::Enter() {
    GoalkeeperBaseState::Enter();
    GoalKeeperStateMachine* owner = Owner();
    // An expired countdown lets the first tick aim at once instead of waiting out an interval left
    // from an earlier visit.
    _timeSinceLastUpdate = 0;
    _isIdle = true;
    CalcGoalHalfWidth();
    if (CharacterMovement* mover = owner->Movement.Get()) mover->SetSpeed(owner->TendGoalSpeed);
    if (BallPhysics* physics = PhysicsOf(*owner))
        physics->BallLaunched.Add(this, &TendGoalState::Handle_BallLaunched);
    if (engine::Animator* animator = Animator()) animator->SetTrigger(Params::TendGoal);
}

void TendGoalState::Exit() {
    GoalkeeperBaseState::Exit();
    if (BallPhysics* physics = PhysicsOf(*Owner()))
        physics->BallLaunched.Remove(this, &TendGoalState::Handle_BallLaunched);
    if (engine::Animator* animator = Animator()) animator->ResetTrigger(Params::TendGoal);
}

// The shared instance's dive distance takes precedence; the owner's own value serves when there is
// no instance.
void TendGoalState::CalcGoalHalfWidth() {
    GoalKeeperStateMachine* keeper = GoalKeeperStateMachine::Instance();
    _goalHalfWidth = (keeper ? keeper : Owner())->DiveDistance;
}

void TendGoalState::Tick() {
    GoalKeeperStateMachine* owner = Owner();
    AlignWithBall();
    if (owner->IsBallInShootRange() && owner->IsInField) {
        owner->ChangeState<ChaseState>();
        return;
    }
    if (owner->DistanceOfBallToGoal() <= 20 && !owner->IsInField) owner->ChangeState<DiveState>();
}

void TendGoalState::AlignWithBall() {
    GoalKeeperStateMachine* owner = Owner();
    if (_timeSinceLastUpdate <= 0 && owner->Ball) {
        const engine::Transform& self = owner->transform();
        const engine::Vector3 local = self.InverseTransformPoint(owner->Ball->Position());
        // A ball in front of his own frame is not re-aimed at, and the countdown waits for it.
        if (local.z > 0) return;
        // The clamp is measured from where he stands now, not from the goal's centre: with a
        // half-width of 3, a ball at local x 4.5 gives (3, 0, -2) in his frame.
        _moveTargetPosition =
            self.TransformPoint({engine::Mathf::Clamp(local.x, -_goalHalfWidth, _goalHalfWidth), 0, -2});
        _timeSinceLastUpdate = owner->ReaimInterval();
        if (CharacterMovement* mover = owner->Movement.Get()) {
            mover->Moving = std::fabs(owner->Position().x - _moveTargetPosition.x) >= 0.25f;
            mover->SetMoveTarget(_moveTargetPosition);
        }
        // The side comes from world x, and 0.1 units either way counts as level: keeper at 1.0 and
        // ball at 0.5 give d = 0.5, so Right.
        const float d = owner->Position().x - owner->Ball->Position().x;
        if (d > 0.1f) {
            _moveDirection = Direction::Right;
            _isIdle = false;
        } else if (d < -0.1f) {
            _moveDirection = Direction::Left;
            _isIdle = false;
        } else {
            _moveDirection = Direction::Middle;
            _isIdle = true;
        }
        if (engine::Animator* animator = Animator())
            animator->SetFloat(Params::MoveDirection, static_cast<float>(_moveDirection));
    }
    _timeSinceLastUpdate -= engine::Time::deltaTime();
}

void TendGoalState::Handle_BallLaunched(engine::Vector3 from, engine::Vector3 target) {
    GoalKeeperStateMachine* owner = Owner();
    // Both ends of the shot are stored before the change, so they are in place when the next state
    // is entered.
    owner->BallInitialPosition = from;
    owner->BallHitTarget = target;
    owner->ChangeState<PrepareToInterceptState>();
}

void TendGoalState::TriggerStay(engine::Collider& other) {
    if (!other.sceneObject().CompareTag("Player")) return;
    GoalKeeperStateMachine* owner = Owner();
    // The player is remembered even when the keeper is not in the field; only the chase depends on
    // that flag.
    owner->Player = &other.transform();
    if (owner->IsInField) owner->ChangeState<ChaseState>();
}

void TendGoalState::AnimatorMove() {
    if (_isIdle) ApplyRootMotion();
}

void TendGoalState::AnimatorIK(int) {
    HandleFootIK(1);
}

} // namespace Vantoro::GoalKeeper
