#pragma once

#include "game/npc/GoalkeeperBaseState.h"

namespace Vantoro::GoalKeeper {

/// The shot went past him: he stops where he is.
class MissedShotState : public GoalkeeperBaseState {
public:
    void Enter() override;
};

} // namespace Vantoro::GoalKeeper
