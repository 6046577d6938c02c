#pragma once

#include "game/npc/GoalkeeperBaseState.h"

namespace Vantoro::GoalKeeper {

/// Stands as when idle without watching the ball.
class IgnoreBallState : public GoalkeeperBaseState {
public:
    void Enter() override;
    void Exit() override;
};

} // namespace Vantoro::GoalKeeper
