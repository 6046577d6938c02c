/*
 * Fires the tackle trigger on entry and requests DestroyState within the same call, without
 * waiting for the clip to end.
 */
#include "game/npc/TackleState.h"

#include "game/npc/AnimatorParameters.h"
#include "game/npc/DestroyState.h"
#include "game/npc/GoalKeeperStateMachine.h"

namespace Vantoro::GoalKeeper {

void TackleState::Enter() {
    GoalkeeperBaseState::Enter();
    if (engine::Animator* animator = Animator()) animator->SetTrigger(Params::Tackle);
    Owner()->ChangeState<DestroyState>();
}

} // namespace Vantoro::GoalKeeper
