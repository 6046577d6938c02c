/*
 * Forwards the animator's callbacks on the model to the state machine, which may sit on another
 * object. Each forward does nothing while Owner is unset.
 */
#include "game/npc/GoalKeeperAnimationEvents.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "game/npc/GoalKeeperStateMachine.h"
#include "game/npc/IdleState.h"

namespace Vantoro::GoalKeeper {

void GoalKeeperAnimationEvents::OnStart() {
    // An assigned Owner is kept; the scene-wide search suits a scene with one keeper.
    if (!Owner) Owner = engine::FindObjectOfType<GoalKeeperStateMachine>();
}

void GoalKeeperAnimationEvents::GoToIdleState() {
    if (GoalKeeperStateMachine* owner = Owner.Get()) owner->ChangeState<IdleState>();
}

void GoalKeeperAnimationEvents::OnAnimatorIK(int layerIndex) {
    if (GoalKeeperStateMachine* owner = Owner.Get()) owner->OnAnimatorIK(layerIndex);
}

void GoalKeeperAnimationEvents::OnAnimatorMove() {
    if (GoalKeeperStateMachine* owner = Owner.Get()) owner->OnAnimatorMove();
}

} // namespace Vantoro::GoalKeeper

ENGINE_REFLECT(Vantoro::GoalKeeper::GoalKeeperAnimationEvents) {
    using E = Vantoro::GoalKeeper::GoalKeeperAnimationEvents;
    type.Field("Owner", &E::Owner);
    // Exposed by name so that an animation clip can call it.
    type.Operation("GoToIdleState", &E::GoToIdleState);
}
