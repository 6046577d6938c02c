#pragma once

#include "engine/core/Vector3.h"

namespace engine {

class Collider;

/// One point where two colliders touch, seen from `thisCollider`.
struct ContactPoint {
    Vector3 point;
    /// Surface normal at the point, pointing away from the other collider toward this one.
    Vector3 normal;
    /// Distance between the surfaces at the point (negative while they overlap).
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

} // namespace engine
