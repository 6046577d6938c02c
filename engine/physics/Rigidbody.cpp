/*
 * Carries game code's reads and pushes on a rigid body over to its Bullet body. `_state` is the
 * link: while it is null, velocities read as zero and pushes do nothing. Forces, torques and
 * velocity writes pass through `Dynamic`, which first applies edited fields and then turns
 * kinematic bodies away. `MovePosition` and `MoveRotation` touch no Bullet object; they leave a
 * target in the state.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsBullet.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {
// The Bullet body with this frame's field values applied, or null while the body is not simulated.
btRigidBody* Live(PhysicsBody* state) {
    if (!state) return nullptr;
    PhysicsWorld::Get().ApplySettings(*state);
    return state->body.get();
}
// Same, for operations that only move dynamic bodies.
btRigidBody* Dynamic(PhysicsBody* state) {
    btRigidBody* b = Live(state);
    // `kinematic` holds the setting as last applied, so it is read after `Live` has brought it up
    // to date.
    return b && !state->kinematic ? b : nullptr;
}
} // namespace

Rigidbody::~Rigidbody() {
    // The world's state keeps a raw pointer to this object, so a body destroyed while still
    // registered has to be taken out here.
    if (_state) PhysicsWorld::Get().RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Get().AddBody(*this);
}

void Rigidbody::OnDisable() {
    PhysicsWorld::Get().RemoveBody(*this);
}

Vector3 Rigidbody::velocity() const {
    if (!_state) return Vector3();
    Vector3 linear, angular;
    // Asked of the world, not of the Bullet body, because a dozing body's velocity is worked out
    // from its last placements.
    PhysicsWorld::VelocityOf(*_state, linear, angular);
    return linear;
}

void Rigidbody::SetVelocity(Vector3 v) {
    if (btRigidBody* b = Dynamic(_state)) {
        // A velocity written directly skips the axis factor Bullet applies to forces, so it is
        // multiplied in per component: (2, 5, 3) with factor (1, 0, 1) becomes (2, 0, 3).
        b->setLinearVelocity(ToBullet(v) * b->getLinearFactor());
        b->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (!_state) return Vector3();
    Vector3 linear, angular;
    PhysicsWorld::VelocityOf(*_state, linear, angular);
    return angular;
}

void Rigidbody::SetAngularVelocity(Vector3 v) {
    if (btRigidBody* b = Dynamic(_state)) {
        b->setAngularVelocity(ToBullet(v) * b->getAngularFactor());
        b->activate(true);
    }
}

Vector3 Rigidbody::worldCenterOfMass() const {
    PhysicsPose pose = PhysicsWorld::WorldPose(transform());
    // `com` is unscaled and in the object's axes, so it is only rotated before being added. The
    // pose is the transform's present one, even if Bullet has yet to receive it.
    return _state ? pose.position + pose.rotation * _state->com : pose.position;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    btRigidBody* b = Dynamic(_state);
    if (!b) return;
    b->activate(true);
    switch (mode) {
    case ForceMode::Force:
        b->applyCentralForce(ToBullet(force));
        break;
    case ForceMode::Acceleration:
        // Bullet divides by mass, so multiplying first cancels it: at mass 2, an acceleration of 3
        // becomes force 6 and yields 3 again.
        b->applyCentralForce(ToBullet(force * _state->mass));
        break;
    case ForceMode::Impulse:
        b->applyCentralImpulse(ToBullet(force));
        break;
    case ForceMode::VelocityChange:
        b->applyCentralImpulse(ToBullet(force * _state->mass));
        break;
    }
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
    // The transform's rotation, not the body's: game code turns the object and pushes in one go.
    AddForce(transform().rotation() * force, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    btRigidBody* b = Dynamic(_state);
    if (!b) return;
    b->activate(true);
    // Bullet wants the offset from the centre of mass in world axes, not a world point.
    btVector3 arm = ToBullet(position - worldCenterOfMass());
    switch (mode) {
    case ForceMode::Force:
        b->applyForce(ToBullet(force), arm);
        break;
    case ForceMode::Acceleration:
        b->applyForce(ToBullet(force * _state->mass), arm);
        break;
    case ForceMode::Impulse:
        b->applyImpulse(ToBullet(force), arm);
        break;
    case ForceMode::VelocityChange:
        b->applyImpulse(ToBullet(force * _state->mass), arm);
        break;
    }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    btRigidBody* b = Dynamic(_state);
    if (!b) return;
    b->activate(true);
    btVector3 t = ToBullet(torque);
    switch (mode) {
    case ForceMode::Force:
        b->applyTorque(t);
        break;
    case ForceMode::Acceleration:
        // Multiplying by the inertia tensor cancels Bullet's later multiplication by its inverse.
        b->applyTorque(b->getInvInertiaTensorWorld().inverse() * t);
        break;
    case ForceMode::Impulse:
        b->applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        // Added straight to the velocity, so inertia plays no part and the axis factor is applied
        // by hand.
        b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor());
        break;
    }
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) {
    AddTorque(transform().rotation() * torque, mode);
}

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 position, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    if (!Dynamic(_state)) return;
    Vector3 centre = worldCenterOfMass();
    float distance = Vector3::Distance(centre, position);
    if (explosionRadius > 0.0f && distance > explosionRadius) return;
    // Linear falloff: radius 10 and distance 4 give 0.6, the rim gives 0. A radius of zero or less
    // means full force at any distance.
    float falloff = explosionRadius > 0.0f ? 1.0f - distance / explosionRadius : 1.0f;
    // The modifier lowers the origin for the direction only, not for the falloff. With the blast
    // at the origin, centre (3, 0, 0) and modifier 4, the push points along (0.6, 0.8, 0).
    Vector3 dir = (centre - (position - Vector3(0, upwardsModifier, 0))).Normalized();
    if (dir == Vector3::zero()) dir = Vector3::up();
    AddForce(dir * (explosionForce * falloff), mode);
}

void Rigidbody::MovePosition(Vector3 position) {
    if (!_state) return;
    // Kinematic bodies are accepted here, unlike in the force calls. A second call before the
    // target is used replaces the first.
    _state->hasMovePosition = true;
    _state->movePosition = position;
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    if (!_state) return;
    _state->hasMoveRotation = true;
    _state->moveRotation = rotation;
}

void Rigidbody::Sleep() {
    if (btRigidBody* b = Dynamic(_state)) {
        // Velocities are cleared first, so the body does not resume its old motion when woken.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = Dynamic(_state)) b->activate(true);
}

bool Rigidbody::IsSleeping() const {
    // Reads the state as it stands without applying edited fields; a kinematic body never counts
    // as sleeping.
    return _state && !_state->kinematic && _state->body->getActivationState() == ISLAND_SLEEPING;
}

} // namespace engine

ENGINE_REFLECT_ENUM(engine::ForceMode);

ENGINE_REFLECT_ENUM(engine::RigidbodyConstraints);

ENGINE_REFLECT(engine::Rigidbody) {
    using R = engine::Rigidbody;
    type.Field("mass", &R::mass);
    type.Field("drag", &R::drag);
    type.Field("angularDrag", &R::angularDrag);
    type.Field("useGravity", &R::useGravity);
    type.Field("isKinematic", &R::isKinematic);
    type.Field("constraints", &R::constraints);
    type.Operation("Sleep", &R::Sleep);
    type.Operation("WakeUp", &R::WakeUp);
}
