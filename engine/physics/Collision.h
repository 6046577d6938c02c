#pragma once

#include "engine/core/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactPoint.h"

#include <vector>

namespace engine {

class Rigidbody;
class SceneObject;
class Transform;

/// What a collision callback hears about the other side of a new contact. The pointers are valid for
/// the duration of the callback only.
struct Collision {
    /// The other collider.
    Collider* collider = nullptr;
    /// The other collider's rigid body (null for a static collider).
    Rigidbody* rigidbody = nullptr;
    /// The other rigid body's transform, or the other collider's when it has no body.
    Transform* transform = nullptr;
    /// Velocity of this side minus velocity of the other, just before they met.
    Vector3 relativeVelocity;
    /// Total impulse the solver applied at the contact in the step it began.
    Vector3 impulse;
    /// Touching points (at most four), seen from this side.
    std::vector<ContactPoint> contacts;

    /// The other collider's scene object.
    SceneObject* sceneObject() const { return collider ? &collider->sceneObject() : nullptr; }
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

} // namespace engine
