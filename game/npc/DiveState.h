#pragma once

#include "engine/core/Vector3.h"
#include "game/npc/Direction.h"
#include "game/npc/DiveAnimationEnded.h"
#include "game/npc/GoalkeeperBaseState.h"

namespace Vantoro::GoalKeeper {

/// Dives to where the shot crosses his plane (left, right or in the middle) and learns from the
/// end of the dive whether he held the ball.
class DiveState : public GoalkeeperBaseState {
public:
    void Enter() override;
    void Exit() override;
    void AnimatorIK(int layerIndex) override;

    void Handle_OnCatchBall();
    void Handle_DiveAnimationEnded(const DiveAnimationEnded& data);

    engine::Vector3 InterceptPoint() const { return _interceptPoint; }
    Direction DiveDirection() const { return _diveDirection; }
    bool IsBallCaught() const { return _isBallCaught; }

private:
    engine::Vector3 _interceptPoint{};
    Direction _diveDirection = Direction::Middle;
    bool _isBallCaught = false;
};

} // namespace Vantoro::GoalKeeper
