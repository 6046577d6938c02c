#pragma once

#include "engine/core/Quaternion.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/scene/Component.h"

namespace engine {

struct PhysicsBody;

/// Puts its object under the physics simulation. A dynamic body moves by gravity, forces and contacts
/// and writes its pose to the transform after each physics step; a kinematic body follows its
/// transform (or MovePosition/MoveRotation) and pushes dynamic bodies aside. Its colliders are the
/// ones on its object and below it, down to the next rigid body.
///
/// The tuning fields may change at any time; they take effect at the next physics step, or at once
/// when an operation below is called. Velocities are in world units per second (angular: radians).
class Rigidbody : public Component {
public:
    /// Mass in kilograms (values at or below zero count as a tiny mass).
    float mass = 1.0f;
    /// Linear damping: the speed falls by 1 / (1 + drag * step) each physics step.
    float drag = 0.0f;
    /// Angular damping, the same way.
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    Rigidbody() = default;
    ~Rigidbody() override;

    /// Velocity of the centre of mass; a kinematic body reports how it moved in the last step.
    Vector3 velocity() const;
    /// Sets the velocity of a dynamic body (ignored for a kinematic one); wakes it.
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 v);
    /// Centre of mass in world space.
    Vector3 worldCenterOfMass() const;

    /// Adds a force in world axes. Force and Acceleration act over the next step, Impulse and
    /// VelocityChange change the velocity at once. Ignored for a kinematic body.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// Adds a force in the object's own axes (its transform's current rotation).
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// Adds a force at a world point: the part off the centre of mass turns the body.
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    /// Adds a torque in world axes (Force: newton metres; VelocityChange: radians per second).
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    /// Pushes the body away from `position`: along the line from the point (lowered by
    /// `upwardsModifier`, which lifts the push) to the centre of mass, with `explosionForce` falling
    /// linearly from the point to nothing at `explosionRadius`; a body farther away is untouched. A
    /// radius of zero or less means full force at any distance.
    void AddExplosionForce(float explosionForce, Vector3 position, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    /// Moves the body to `position` in the next physics step: a kinematic body sweeps there (pushing
    /// what is in the way), a dynamic one is placed there. The transform follows after the step.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    /// Puts the body to rest until something touches or moves it.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsBody* _state = nullptr;
};

} // namespace engine
