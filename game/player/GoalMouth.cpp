/*
 * Stores the corner transforms of a goal's opening and registers them for the scene.
 */
#include "game/player/GoalMouth.h"

#include "engine/scene/Reflect.h"

namespace Vantoro {

// Replaces the four corners together, so they stay one set. Goal tests for null each corner it
// reads.
void GoalMouth::SetCorners(engine::Transform* bottomLeft, engine::Transform* bottomRight,
                           engine::Transform* topLeft, engine::Transform* topRight) {
    _pointBottomLeft = bottomLeft;
    _pointBottomRight = bottomRight;
    _pointTopLeft = topLeft;
    _pointTopRight = topRight;
}

void GoalMouth::Reflect(engine::TypeBuilder<GoalMouth>& type) {
    type.Field("_pointBottomLeft", &GoalMouth::_pointBottomLeft);
    type.Field("_pointBottomRight", &GoalMouth::_pointBottomRight);
    type.Field("_pointTopLeft", &GoalMouth::_pointTopLeft);
    type.Field("_pointTopRight", &GoalMouth::_pointTopRight);
}

} // namespace Vantoro

// The private corners are reachable only from inside the class, hence the forwarding.
ENGINE_REFLECT(Vantoro::GoalMouth) {
    Vantoro::GoalMouth::Reflect(type);
}
