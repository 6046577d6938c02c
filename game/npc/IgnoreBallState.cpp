#include "game/npc/IgnoreBallState.h"

#include "game/npc/GoalKeeperStateMachine.h"
#include "game/npc/IdleState.h"

namespace Vantoro::GoalKeeper {

void IgnoreBallState::Enter() {
    GoalkeeperBaseState::Enter();
    // The idle stance without its watching: the registered idle state keeps the saved speed.
    if (auto* idle = Owner()->GetState<IdleState>()) {
        CharacterMovement* mover = Owner()->Movement.Get();
        if (!mover) return;
        idle->prevSpeed = mover->Speed();
        mover->SetSpeed(5);
    }
}

void IgnoreBallState::Exit() {
    if (auto* idle = Owner()->GetState<IdleState>()) idle->Exit();
}

} // namespace Vantoro::GoalKeeper
