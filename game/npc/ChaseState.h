#pragma once

#include "engine/core/Vector3.h"
#include "game/npc/GoalkeeperBaseState.h"
#include "game/player/BallPhysics.h"

namespace Vantoro::GoalKeeper {

/// Out in the field: runs at the player to cut him off, tackles when close, and goes back to the
/// goal line when a shot comes near.
class ChaseState : public GoalkeeperBaseState {
public:
    void Enter() override;
    void Tick() override;
    void Exit() override;

    void Handle_BallLaunched(engine::Vector3 from, engine::Vector3 target);
    void MoveAI(engine::Vector3 target);

    float TackleDistance() const { return _tackleDistance; }
    bool IsBallLaunched() const { return _isBallLaunched; }

private:
    float _tackleDistance = 10;
    float _rotationSpeed = 320;
    float _speed = 13.5f;
    bool _isBallLaunched = false;
    engine::Ref<BallPhysics> _launches; // the ball physics listened to
};

} // namespace Vantoro::GoalKeeper
