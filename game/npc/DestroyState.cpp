/*
 * On entry, schedules the destruction of the keeper's whole scene object after DestroyDelay
 * seconds.
 */
#include "game/npc/DestroyState.h"

#include "engine/scene/World.h"
#include "game/npc/GoalKeeperStateMachine.h"

namespace Vantoro::GoalKeeper {

void DestroyState::Enter() {
    GoalkeeperBaseState::Enter();
    engine::Destroy(&Owner()->sceneObject(), DestroyDelay);
}

} // namespace Vantoro::GoalKeeper
