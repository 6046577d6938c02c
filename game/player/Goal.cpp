/*
 * Measures the goal's opening and tests points against it, using the corner transforms held by the
 * goal mouth.
 */
#include "game/player/Goal.h"

#include "engine/scene/Reflect.h"
#include "game/player/GoalTrigger.h"

namespace Vantoro {

// The sign depends on the goal's facing: corners at x = 3.5 and -3.5 give 7, swapped ones -7.
float Goal::GoalWidth() const {
    const engine::Transform* left = _goalMouth.PointTopLeft();
    const engine::Transform* right = _goalMouth.PointTopRight();
    if (!left || !right) return 0;
    return left->position().x - right->position().x;
}

bool Goal::IsPositionWithinGoalMouth(engine::Vector3, engine::Vector3 position) const {
    const engine::Transform* bottomRight = _goalMouth.PointBottomRight();
    const engine::Transform* topLeft = _goalMouth.PointTopLeft();
    if (!bottomRight || !topLeft) return false;
    // Comparing in the goal's own frame keeps the test valid when the goal is moved or turned.
    // Depth (z) is not compared.
    const engine::Vector3 p = transform().InverseTransformPoint(position);
    const engine::Vector3 br = transform().InverseTransformPoint(bottomRight->position());
    const engine::Vector3 tl = transform().InverseTransformPoint(topLeft->position());
    return p.x > br.x && p.x < tl.x && p.y > br.y && p.y < tl.y;
}

void Goal::Reflect(engine::TypeBuilder<Goal>& type) {
    type.Field("_goalMouth", &Goal::_goalMouth);
    type.Field("_goalTrigger", &Goal::_goalTrigger);
}

} // namespace Vantoro

// Forwards to the static member, which has access to the private fields.
ENGINE_REFLECT(Vantoro::Goal) {
    Vantoro::Goal::Reflect(type);
}
