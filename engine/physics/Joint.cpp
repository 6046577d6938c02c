#include "engine/physics/Joint.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsBullet.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

/// The Bullet side of one joint while it is made.
struct JointConstraint {
    btRigidBody* a = nullptr; // the body held to (Bullet's fixed body for the world)
    btRigidBody* b = nullptr; // the joint's own body
    btTransform frameA, frameB;
    btTransform worldFrame; // x along the axis, y toward the swing axis
    std::unique_ptr<btTypedConstraint> constraint;
    btDiscreteDynamicsWorld* world = nullptr;
};

namespace {

// Joints with a constraint in the simulation, so the physics world can drop them before a body goes.
std::vector<Joint*>& Connected() {
    static std::vector<Joint*> joints;
    return joints;
}

PhysicsBody* SimulatedBody(const Rigidbody* rb) {
    if (!rb || rb->IsDestroying() || !rb->IsActiveAndEnabled()) return nullptr;
    PhysicsBody* b = PhysicsWorld::StateOf(*rb);
    return b && b->inWorld ? b : nullptr;
}

Vector3 Perpendicular(Vector3 v) {
    const Vector3 other = std::fabs(v.x) < 0.9f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
    return Vector3::Cross(v, other).Normalized();
}

/// A world frame whose x is `x` and whose y leans toward `hint`.
btTransform Frame(Vector3 origin, Vector3 x, Vector3 hint) {
    x = x.Normalized();
    Vector3 y = hint - x * Vector3::Dot(hint, x);
    y = y.Magnitude() > 1e-4f ? y.Normalized() : Perpendicular(x);
    const Vector3 z = Vector3::Cross(x, y);
    btMatrix3x3 m(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    return btTransform(m, ToBullet(origin));
}

constexpr float kRadians = 3.14159265358979f / 180.0f;

} // namespace

Joint::Joint() = default;

Joint::~Joint() {
    Release(true);
}

bool Joint::IsConnected() const {
    return _joint && _joint->constraint;
}

Rigidbody* Joint::ConnectedBodyInUse() const {
    if (connectedBody) return connectedBody.Get();
    const Transform* parent = transform().parent();
    if (!parent) return nullptr;
    // The answer depends on the parents above and on which objects have bodies: each has a counter.
    const PhysicsWorld& physics = PhysicsWorld::Get();
    const uint64_t hierarchy = World::Get().hierarchyGeneration(), owners = physics.ownerGeneration();
    if (parent != _aboveFor || hierarchy != _aboveHierarchy || owners != _aboveOwners) {
        _above = physics.BodyAbove(*parent);
        _aboveFor = parent;
        _aboveHierarchy = hierarchy;
        _aboveOwners = owners;
    }
    return _above;
}

Rigidbody* Joint::OwnBody() {
    // Components are only ever appended, and leave the list only when it is compacted: the same
    // length and the same body still there mean no other Rigidbody can have come before it.
    const size_t count = sceneObject().components().size();
    if (count != _ownSeen || (_own.LifeBlock() && !_own.Get())) {
        _own = GetComponent<Rigidbody>();
        _ownSeen = count;
    }
    return _own.Get();
}

Vector3 Joint::WorldAnchor() const {
    if (IsConnected()) return FromBullet((_joint->b->getWorldTransform() * _joint->frameB).getOrigin());
    return transform().TransformPoint(anchor);
}

Vector3 Joint::ConnectedWorldAnchor() const {
    if (!IsConnected()) return WorldAnchor();
    return FromBullet((_joint->a->getWorldTransform() * _joint->frameA).getOrigin());
}

void Joint::OnStart() {
    Rigidbody* other = ConnectedBodyInUse();
    if (!other) return;
    const btTransform rest = ToBullet(PhysicsWorld::WorldPose(other->transform())).inverse() *
                             ToBullet(PhysicsWorld::WorldPose(transform()));
    _restBody = other;
    _restPosition = FromBullet(rest.getOrigin());
    _restRotation = FromBullet(rest.getRotation());
}

void Joint::OnPhysicsStep() {
    if (IsConnected() || _broken) return;
    PhysicsBody* own = SimulatedBody(OwnBody());
    if (!own) return;
    Rigidbody* otherRb = ConnectedBodyInUse();
    PhysicsBody* other = SimulatedBody(otherRb);
    if (otherRb && !other) return; // wait until it simulates
    if (other == own) {
        Log::Errorf("Joint on \"{}\": a body cannot be joined to itself", sceneObject().name());
        SetEnabled(false);
        return;
    }
    const bool ownDynamic = !own->rigidbody->isKinematic;
    const bool otherDynamic = other && !other->rigidbody->isKinematic;
    if (!ownDynamic && !otherDynamic) return; // nothing to hold yet; the pose may still change
    btDiscreteDynamicsWorld* world = PhysicsWorld::Get().world();
    if (!world) return;
    // The bodies where their objects are now (an animation may have moved the bones since the last
    // step), so both sides of the pivot agree.
    PhysicsWorld::Get().Sync();

    auto j = std::make_unique<JointConstraint>();
    j->world = world;
    j->b = own->body.get();
    j->a = other ? other->body.get() : &btTypedConstraint::getFixedBody();
    const Quaternion rotation = transform().rotation();
    const Vector3 worldAxis = rotation * (axis.Magnitude() > 1e-6f ? axis : Vector3{1, 0, 0});
    Vector3 hint{0, 0, 1};
    if (const auto* character = dynamic_cast<const CharacterJoint*>(this)) hint = character->swingAxis;
    j->worldFrame = Frame(WorldAnchor(), worldAxis, rotation * hint);
    j->frameB = j->b->getWorldTransform().inverse() * j->worldFrame;
    if (other && _restBody.Get() == otherRb) {
        // The connected side's axes from the rest pose: the limits then count from it, not from the
        // pose an animation happened to leave.
        const btTransform ownObject = ToBullet(PhysicsWorld::WorldPose(transform()));
        const btTransform otherObject = ToBullet(PhysicsWorld::WorldPose(otherRb->transform()));
        const btTransform centreOfMass = otherObject.inverse() * j->a->getWorldTransform();
        const btTransform rest(ToBullet(_restRotation), ToBullet(_restPosition));
        j->frameA = centreOfMass.inverse() * rest * ownObject.inverse() * j->worldFrame;
        // The pivot itself stays where the two bodies meet now: no jump when the ragdoll starts.
        j->frameA.setOrigin((j->a->getWorldTransform().inverse() * j->worldFrame).getOrigin());
    } else {
        const btTransform aPose = other ? j->a->getWorldTransform() : btTransform::getIdentity();
        j->frameA = aPose.inverse() * j->worldFrame;
    }
    Connect(*j);
    if (!j->constraint) return;
    // Chains of light limbs under heavy ones need more solver passes than loose bodies do.
    j->constraint->setOverrideNumSolverIterations(40);
    world->addConstraint(j->constraint.get(), !enableCollision);
    j->b->activate(true);
    if (other) j->a->activate(true);
    _joint = std::move(j);
    Connected().push_back(this);
}

void Joint::Release(bool worldAlive) {
    auto& joints = Connected();
    joints.erase(std::remove(joints.begin(), joints.end(), this), joints.end());
    if (!_joint) return;
    if (_joint->constraint && worldAlive && _joint->world)
        _joint->world->removeConstraint(_joint->constraint.get());
    _joint.reset();
}

void Joint::OnEnable() {
    _broken = false;
}

void Joint::OnDisable() {
    Release(true);
}

void Joint::OnDestroy() {
    Release(true);
}

void Joint::BodyLeaving(btRigidBody& body) {
    // A copy: releasing edits the list.
    const std::vector<Joint*> joints = Connected();
    for (Joint* joint : joints) {
        if (!joint->_joint || (joint->_joint->a != &body && joint->_joint->b != &body)) continue;
        // Held to a body that is gone, the joint stays open rather than grab the world or another.
        joint->_broken = joint->_joint->a == &body;
        joint->Release(true);
    }
}

void Joint::WorldLeaving() {
    const std::vector<Joint*> joints = Connected();
    for (Joint* joint : joints)
        joint->Release(true);
}

void FixedJoint::Connect(JointConstraint& j) {
    j.constraint = std::make_unique<btFixedConstraint>(*j.a, *j.b, j.frameA, j.frameB);
}

void HingeJoint::Connect(JointConstraint& j) {
    // Bullet's hinge turns about the frame's z: turn the joint frame so its x lands there.
    const btTransform toZ(btQuaternion(btVector3(0, 1, 0), -SIMD_HALF_PI));
    auto hinge = std::make_unique<btHingeConstraint>(*j.a, *j.b, j.frameA * toZ, j.frameB * toZ);
    if (useLimits) {
        const float lo = std::min(minAngle, maxAngle) * kRadians,
                    hi = std::max(minAngle, maxAngle) * kRadians;
        hinge->setLimit(lo, hi, 0.9f, 0.8f, 1.0f);
    }
    j.constraint = std::move(hinge);
}

void CharacterJoint::Connect(JointConstraint& j) {
    auto cone = std::make_unique<btConeTwistConstraint>(*j.a, *j.b, j.frameA, j.frameB);
    const auto limit = [](float degrees) { return std::clamp(degrees, 0.0f, 179.0f) * kRadians; };
    // Bullet's first swing turns about the frame's z (toward y, the swing axis), the second about y.
    cone->setLimit(limit(swingLimit1), limit(swingLimit2), limit(twistLimit), 0.9f, 0.3f, 1.0f);
    j.constraint = std::move(cone);
}

} // namespace engine

ENGINE_REFLECT(engine::Joint) {
    type.Field("connectedBody", &engine::Joint::connectedBody);
    type.Field("anchor", &engine::Joint::anchor);
    type.Field("axis", &engine::Joint::axis);
    type.Field("enableCollision", &engine::Joint::enableCollision);
}

ENGINE_REFLECT(engine::FixedJoint) {
    type.Base<engine::Joint>();
}

ENGINE_REFLECT(engine::HingeJoint) {
    type.Base<engine::Joint>();
    type.Field("useLimits", &engine::HingeJoint::useLimits);
    type.Field("minAngle", &engine::HingeJoint::minAngle);
    type.Field("maxAngle", &engine::HingeJoint::maxAngle);
}

ENGINE_REFLECT(engine::CharacterJoint) {
    type.Base<engine::Joint>();
    type.Field("swingAxis", &engine::CharacterJoint::swingAxis);
    type.Field("twistLimit", &engine::CharacterJoint::twistLimit);
    type.Field("swingLimit1", &engine::CharacterJoint::swingLimit1);
    type.Field("swingLimit2", &engine::CharacterJoint::swingLimit2);
}
