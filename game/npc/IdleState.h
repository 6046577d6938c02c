#pragma once

#include "game/npc/GoalkeeperBaseState.h"

namespace Vantoro::GoalKeeper {

/// Stands in goal facing the pitch and side-steps to stay level with the ball until it comes
/// within shooting range.
class IdleState : public GoalkeeperBaseState {
public:
    float MoveTreshold = 1;
    float prevSpeed = 0;

    void Enter() override;
    void Tick() override;
    void Exit() override;
    void AnimatorMove() override {}
};

} // namespace Vantoro::GoalKeeper
