/*
 * Keeps the keeper level with the ball along x and hands over to TendGoalState once the ball is in
 * shooting range. Enter borrows the mover's speed and Exit gives it back through prevSpeed.
 */
#include "game/npc/IdleState.h"

#include "game/npc/AnimatorParameters.h"
#include "game/npc/GoalKeeperStateMachine.h"
#include "game/npc/TendGoalState.h"

namespace Vantoro::GoalKeeper {

void IdleState::Enter() {
    GoalkeeperBaseState::Enter();
    CharacterMovement* mover = Owner()->Movement.Get();
    if (!mover) return;
    prevSpeed = mover->Speed();
    mover->SetSpeed(5);
}

void IdleState::Tick() {
    GoalKeeperStateMachine* owner = Owner();
    CharacterMovement* mover = owner->Movement.Get();
    if (mover) mover->Moving = false;
    float direction = 0;
    if (owner->ModelRoot && owner->Ball) {
        const float dx = owner->ModelRoot->position().x - owner->Ball->Position().x;
        if (dx > MoveTreshold || dx < -MoveTreshold) {
            // dx is used in the model's local space. When the model faces -z, a model at x 2 and a
            // ball at x -1 give dx 3 and a target at x -1.
            const engine::Vector3 target = owner->ModelRoot->TransformPoint({dx, 0, 0});
            if (mover) {
                mover->SetMoveTarget(target);
                mover->Moving = true;
            }
            direction = dx > MoveTreshold ? 1.0f : -1.0f;
        }
    }
    if (engine::Animator* animator = Animator()) animator->SetFloat(Params::MoveDirection, direction);
    if (owner->IsBallInShootRange()) owner->ChangeState<TendGoalState>();
    owner->transform().LookAt({0, 0, 1});
}

// IgnoreBallState calls this too, after storing the mover's speed in prevSpeed.
void IdleState::Exit() {
    GoalkeeperBaseState::Exit();
    if (CharacterMovement* mover = Owner()->Movement.Get()) {
        mover->Moving = false;
        mover->SetSpeed(prevSpeed);
    }
    if (engine::Animator* animator = Animator()) animator->SetFloat(Params::MoveDirection, 0);
}

} // namespace Vantoro::GoalKeeper
