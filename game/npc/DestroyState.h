#pragma once

#include "game/npc/GoalkeeperBaseState.h"

namespace Vantoro::GoalKeeper {

/// Removes the keeper ten seconds after his tackle.
class DestroyState : public GoalkeeperBaseState {
public:
    static constexpr float DestroyDelay = 10;
    void Enter() override;
};

} // namespace Vantoro::GoalKeeper
