/*
 * Holds the keeper's current aim while he waits for a shot: target, side and idle flag are
 * refreshed together when the countdown expires and can be read from outside through const
 * getters.
 */
#pragma once

#include "engine/core/Vector3.h"
#include "engine/physics/Collider.h"
#include "game/npc/Direction.h"
#include "game/npc/GoalkeeperBaseState.h"

namespace Vantoro::GoalKeeper {

/// The ball is within shooting range: follows it across the goal, and reads the shot when it comes.
class TendGoalState : public GoalkeeperBaseState {
public:
    void Enter() override;
    void Tick() override;
    void Exit() override;
    void TriggerStay(engine::Collider& other) override;
    void AnimatorMove() override;
    void AnimatorIK(int layerIndex) override;

    void CalcGoalHalfWidth();
    void AlignWithBall();
    void Handle_BallLaunched(engine::Vector3 from, engine::Vector3 target);

    engine::Vector3 MoveTarget() const { return _moveTargetPosition; }
    Direction MoveDirection() const { return _moveDirection; }
    float TimeToReaim() const { return _timeSinceLastUpdate; }
    bool IsIdle() const { return _isIdle; }

private:
    engine::Vector3 _moveTargetPosition{};
    Direction _moveDirection = Direction::Middle;
    // Time left until the next re-aim, counted down; zero or less means one is due.
    float _timeSinceLastUpdate = 0;
    // Taken from DiveDistance on entry; limits the target's local x on both sides.
    float _goalHalfWidth = 0;
    bool _isIdle = false;
};

} // namespace Vantoro::GoalKeeper
