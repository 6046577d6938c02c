#pragma once

#include "game/npc/GoalkeeperBaseState.h"

namespace Vantoro::GoalKeeper {

/// Plays the tackle and hands over to the removal.
class TackleState : public GoalkeeperBaseState {
public:
    void Enter() override;
};

} // namespace Vantoro::GoalKeeper
