/*
 * Puts the ball back at its parent's origin on every tick, if there is one.
 */
#include "game/npc/CaughtBallState.h"

#include "game/npc/GoalKeeperStateMachine.h"

namespace Vantoro::GoalKeeper {

void CaughtBallState::Tick() {
    if (auto& ball = Owner()->Ball) ball->transform().SetLocalPosition({0, 0, 0});
}

} // namespace Vantoro::GoalKeeper
