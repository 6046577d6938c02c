#pragma once

#include "game/npc/GoalkeeperBaseState.h"

namespace Vantoro::GoalKeeper {

/// Holds the caught ball in his right hand.
class CaughtBallState : public GoalkeeperBaseState {
public:
    void Tick() override;
};

} // namespace Vantoro::GoalKeeper
