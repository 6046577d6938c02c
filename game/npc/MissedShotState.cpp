/*
 * Stops the keeper's mover on entry; the other behaviour is inherited from the base state.
 */
#include "game/npc/MissedShotState.h"

#include "game/npc/GoalKeeperStateMachine.h"

namespace Vantoro::GoalKeeper {

void MissedShotState::Enter() {
    GoalkeeperBaseState::Enter();
    if (CharacterMovement* mover = Owner()->Movement.Get()) mover->Moving = false;
}

} // namespace Vantoro::GoalKeeper
