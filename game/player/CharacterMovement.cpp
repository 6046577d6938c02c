/*
 * Moves and turns a character by setting its position and rotation directly rather than through
 * forces. The setters store flat directions, and OnPhysicsStep passes MovementDirection to Move
 * while Moving is on. Turning is not part of that step: Rotate has to be called with a direction.
 * Both go through the rigid body when there is one and through the transform otherwise.
 */
#include "game/player/CharacterMovement.h"

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/scene/Reflect.h"

namespace {
// True as soon as one bit is shared, so a combined flag that includes the axis counts too.
bool Frozen(engine::RigidbodyConstraints c, engine::RigidbodyConstraints axis) {
    return static_cast<int>(c & axis) != 0;
}
} // namespace

void CharacterMovement::OnCreate() {
    _capsuleCollider = GetComponent<engine::CapsuleCollider>();
    _rigidBody = GetComponent<engine::Rigidbody>();
    CurrentSpeed = 0;
}

void CharacterMovement::OnPhysicsStep() {
    if (Moving) Move(MovementDirection);
}

engine::Vector3 CharacterMovement::Velocity() const {
    return _rigidBody ? _rigidBody->velocity() : engine::Vector3{};
}

void CharacterMovement::SetVelocity(engine::Vector3 v) {
    if (_rigidBody) _rigidBody->SetVelocity(v);
}

void CharacterMovement::Init(float newRotationSpeed, float newSpeed) {
    rotationSpeed = newRotationSpeed;
    speed = newSpeed;
}

// Stores the direction from where the character stands now, not the point. He does not stop on
// arrival, and the call must be repeated to correct the course.
void CharacterMovement::SetMoveTarget(engine::Vector3 target) {
    const engine::Vector3 p = transform().position();
    MovementDirection = {target.x - p.x, 0, target.z - p.z};
}

// The argument is already an offset, so the position is not subtracted; only its height is
// dropped.
void CharacterMovement::SetReletiveMoveTarget(engine::Vector3 reletiveTarget) {
    MovementDirection = {reletiveTarget.x, 0, reletiveTarget.z};
}

void CharacterMovement::SetRotatePosition(engine::Vector3 target) {
    const engine::Vector3 p = transform().position();
    RotationDirection = {target.x - p.x, 0, target.z - p.z};
}

void CharacterMovement::Move(engine::Vector3 direction) {
    CurrentSpeed = engine::Mathf::MoveTowards(CurrentSpeed, speed, engine::Time::time());
    // A zero vector has no direction to normalize.
    if (direction.SqrMagnitude() == 0) return;
    const engine::Vector3 from = transform().position();
    // Only the heading of direction counts, not its length: at a CurrentSpeed of 5 and a step of
    // 0.02 s he moves 0.1 units either way.
    engine::Vector3 to = from + direction.Normalized() * (CurrentSpeed * engine::Time::deltaTime());
    // Position moves bypass the solver, so the body's freeze flags are honoured here: they are how a
    // scene keeps the keeper on his line.
    if (_rigidBody) {
        const auto c = _rigidBody->constraints;
        if (Frozen(c, engine::RigidbodyConstraints::FreezePositionX)) to.x = from.x;
        if (Frozen(c, engine::RigidbodyConstraints::FreezePositionY)) to.y = from.y;
        if (Frozen(c, engine::RigidbodyConstraints::FreezePositionZ)) to.z = from.z;
        _rigidBody->MovePosition(to);
    } else {
        transform().SetPosition(to);
    }
}

void CharacterMovement::Rotate(engine::Vector3 direction) {
    // Too short a vector gives no dependable heading, so the present rotation stays.
    if (direction.Magnitude() < 0.01f) return;
    const engine::Quaternion current = transform().rotation();
    const engine::Quaternion target = engine::Quaternion::LookRotation(direction, engine::Vector3::up());
    // Covers a share of the remaining angle, so the turn slows as it nears the target: a
    // rotationSpeed of 3 over 0.02 s gives 6 percent, or 5.4 of 90 degrees.
    const engine::Quaternion next =
        engine::Quaternion::Slerp(current, target, rotationSpeed * engine::Time::deltaTime());
    if (_rigidBody)
        _rigidBody->MoveRotation(next);
    else
        transform().SetRotation(next);
}

// Stops only the body's velocity; Moving, CurrentSpeed and the stored directions keep their
// values.
void CharacterMovement::Reset() {
    if (_rigidBody) _rigidBody->SetVelocity({0, 0, 0});
}

ENGINE_REFLECT(CharacterMovement) {
    type.Field("speed", &CharacterMovement::speed);
    type.Field("rotationSpeed", &CharacterMovement::rotationSpeed);
    type.Field("Rotating", &CharacterMovement::Rotating);
    type.Field("Moving", &CharacterMovement::Moving);
    type.Operation("Reset", &CharacterMovement::Reset);
}
