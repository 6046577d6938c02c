#pragma once

#include "engine/core/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {

class Rigidbody;
class SceneObject;
class Transform;

/// Where a ray or sphere cast met a collider. The pointers are valid until the end of the frame.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    /// Distance along the cast from its origin.
    float distance = 0;
    Collider* collider = nullptr;
    /// The collider's rigid body (null for a static collider).
    Rigidbody* rigidbody = nullptr;
    /// The rigid body's transform, or the collider's when it has no body.
    Transform* transform = nullptr;

    SceneObject* sceneObject() const { return collider ? &collider->sceneObject() : nullptr; }
};

} // namespace engine
