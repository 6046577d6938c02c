#pragma once

#include "engine/core/Vector3.h"
#include "engine/scene/Transform.h"
#include "game/npc/Direction.h"
#include "game/npc/GoalkeeperBaseState.h"

namespace Vantoro::GoalKeeper {

/// A shot is on its way: walks to where its line crosses the goal line until it is close enough
/// to dive.
class PrepareToInterceptState : public GoalkeeperBaseState {
public:
    void Enter() override;
    void Tick() override;
    void Exit() override;
    void AnimatorMove() override;

    void AlignWithBall();

    engine::Vector3 InterceptPoint() const { return _interceptPoint; }
    engine::Vector3 MoveTarget() const { return _moveTargetPosition; }
    Direction MoveDirection() const { return _moveDirection; }
    bool IsIdle() const { return _isIdle; }

private:
    engine::Vector3 _interceptPoint{};
    engine::Vector3 _moveTargetPosition{};
    float _goalHalfWidth = 0;
    bool _isIdle = false;
    float _timeSinceLastUpdate = 0;
    Direction _moveDirection = Direction::Middle;
    engine::Ref<engine::Transform> target;
};

} // namespace Vantoro::GoalKeeper
