/*
 * Holds the settings and state of a character mover: callers choose speeds and directions, switch
 * Moving on, and the physics step does the rest. The component references are filled in OnCreate,
 * so the accessors that depend on them have nothing to give before it.
 */
#pragma once

#include "engine/core/Vector3.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"

/// Moves a rigid-body character over the ground toward a direction or a point, one physics step at
/// a time while Moving is on. The goalkeeper's states drive it.
class CharacterMovement : public engine::Component {
public:
    // Units per second that CurrentSpeed heads for; Move uses CurrentSpeed, not this value, for
    // the distance.
    float speed = 5;
    // Share of the remaining angle turned per second, not degrees.
    float rotationSpeed = 3;
    bool Rotating = false;
    bool Moving = false;
    float CurrentSpeed = 0;
    engine::Vector3 MovementDirection{};
    engine::Vector3 RotationDirection{};

    float Speed() const { return speed; }
    void SetSpeed(float value) { speed = value; }
    float RotationSpeed() const { return rotationSpeed; }
    void SetRotationSpeed(float value) { rotationSpeed = value; }
    engine::CapsuleCollider* CapsuleCollider() const { return _capsuleCollider.Get(); }
    engine::Rigidbody* RigidBody() const { return _rigidBody.Get(); }
    engine::Vector3 Velocity() const;
    void SetVelocity(engine::Vector3 v);

    void Init(float newRotationSpeed, float newSpeed);
    // Takes the vector as it is, height included, whereas SetMoveTarget and SetReletiveMoveTarget
    // set y to 0.
    void SetMoveDirection(engine::Vector3 direction) { MovementDirection = direction; }
    void SetMoveTarget(engine::Vector3 target);
    void SetReletiveMoveTarget(engine::Vector3 reletiveTarget);
    void SetRotateDirection(engine::Vector3 direction) { RotationDirection = direction; }
    void SetRotatePosition(engine::Vector3 target);
    void Move(engine::Vector3 direction);
    void Rotate(engine::Vector3 direction);
    void Reset();

    void OnCreate() override;
    void OnPhysicsStep() override;

private:
    engine::Ref<engine::CapsuleCollider> _capsuleCollider;
    // May be null: Velocity then returns zero, SetVelocity does nothing, and moves go to the
    // transform.
    engine::Ref<engine::Rigidbody> _rigidBody;
};
