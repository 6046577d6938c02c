#pragma once

#include "engine/core/EnumNames.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace Vantoro {

/// The tap runner: runs forward by himself and turns between three headings on taps in the lower
/// part of the screen and on the arrow keys, staying inside his lane.
class Player : public engine::Component {
public:
    ENGINE_MEMBER_ENUM(Direction, straight = 0, left = -1, right = 1);

    float timeToRotate = 0.25f;
    float rotateDegree = 30;
    float movementSpeed = 5;
    float halfWidth = 2;

    void RotateCharacter(Direction direction);
    void MoveCharacter();
    Direction MovingDirection() const { return _movingDirection; }
    bool CanRotate() const { return _canRotate; }

    void OnUpdate() override;

private:
    engine::Routine Cor_RotatePlayer(float rotateTime, Direction direction);

    Direction _movingDirection = Direction::straight;
    bool _canRotate = true;
};

} // namespace Vantoro
