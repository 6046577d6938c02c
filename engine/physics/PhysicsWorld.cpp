#include "engine/physics/PhysicsBullet.h"

#include "engine/core/FrameProfile.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Joint.h"
#include "engine/physics/ShapeOverlap.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Quaternion * vector, inlined here: it runs for every collider in every step.
inline Vector3 Rotate(const Quaternion& q, Vector3 v) {
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2, xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return {(1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
            (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
            (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z};
}

PhysicsPose Compose(const PhysicsPose& a, const PhysicsPose& b) {
    return {a.position + Rotate(a.rotation, b.position), a.rotation * b.rotation};
}

PhysicsPose Inverse(const PhysicsPose& a) {
    Quaternion inv = Quaternion::Inverse(a.rotation);
    return {Rotate(inv, -a.position), inv};
}

bool Exact(const PhysicsPose& a, const PhysicsPose& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && a.position.z == b.position.z &&
           a.rotation.x == b.rotation.x && a.rotation.y == b.rotation.y && a.rotation.z == b.rotation.z &&
           a.rotation.w == b.rotation.w;
}

// Float noise from hierarchy round trips must not count as the game moving a body.
bool Near(const PhysicsPose& a, const PhysicsPose& b) {
    if ((a.position - b.position).SqrMagnitude() > 1e-10f) return false;
    return Mathf::Abs(Quaternion::Dot(a.rotation, b.rotation)) > 1.0f - 1e-7f;
}

bool SameShape(const Collider::Shape& a, const Collider::Shape& b) {
    return a.kind == b.kind && a.halfExtents.x == b.halfExtents.x && a.halfExtents.y == b.halfExtents.y &&
           a.halfExtents.z == b.halfExtents.z && a.radius == b.radius && a.height == b.height &&
           a.direction == b.direction;
}

bool SameSpec(const Collider::Shape& a, const Collider::Shape& b) {
    return SameShape(a, b) && a.center.x == b.center.x && a.center.y == b.center.y &&
           a.center.z == b.center.z;
}

// Bullet cannot take degenerate shapes; a flat box or a zero sphere keeps a sliver of size.
constexpr float MinSize = 0.0005f;

std::unique_ptr<btCollisionShape> MakeShape(const Collider::Shape& s) {
    switch (s.kind) {
    case Collider::Shape::Kind::Sphere:
        return std::make_unique<btSphereShape>(std::max(s.radius, MinSize));
    case Collider::Shape::Kind::Capsule: {
        float r = std::max(s.radius, MinSize);
        float cylinder = std::max(s.height - 2.0f * r, 0.0f);
        if (s.direction == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
        if (s.direction == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    case Collider::Shape::Kind::Box:
    default:
        return std::make_unique<btBoxShape>(btVector3(std::max(s.halfExtents.x, MinSize),
                                                      std::max(s.halfExtents.y, MinSize),
                                                      std::max(s.halfExtents.z, MinSize)));
    }
}

float Volume(const Collider::Shape& s) {
    constexpr float pi = Mathf::PI;
    switch (s.kind) {
    case Collider::Shape::Kind::Sphere:
        return 4.0f / 3.0f * pi * s.radius * s.radius * s.radius;
    case Collider::Shape::Kind::Capsule:
        return pi * s.radius * s.radius * std::max(s.height - 2.0f * s.radius, 0.0f) +
               4.0f / 3.0f * pi * s.radius * s.radius * s.radius;
    case Collider::Shape::Kind::Box:
    default:
        return 8.0f * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
    }
}

float SmallestHalfSize(const Collider::Shape& s) {
    if (s.kind == Collider::Shape::Kind::Box)
        return std::min(s.halfExtents.x, std::min(s.halfExtents.y, s.halfExtents.z));
    return s.radius;
}

// Per-step damping in the form Bullet applies it, so that speed falls by 1 / (1 + drag * step).
float Damping(float drag, float step) {
    if (!(drag > 0.0f) || !(step > 0.0f)) return 0.0f;
    float kept = std::pow(1.0f / (1.0f + drag * step), 1.0f / step);
    return Mathf::Clamp01(1.0f - kept);
}

PhysicsShape* AsShape(const btCollisionObject* o) {
    auto* p = static_cast<PhysicsProxy*>(o->getUserPointer());
    return p && p->kind == PhysicsProxy::Kind::Shape ? static_cast<PhysicsShape*>(p) : nullptr;
}
PhysicsBody* AsBody(const btCollisionObject* o) {
    auto* p = static_cast<PhysicsProxy*>(o->getUserPointer());
    return p && p->kind == PhysicsProxy::Kind::Body ? static_cast<PhysicsBody*>(p) : nullptr;
}

// Touching surfaces use the average of their materials; every shape knows its collider.
bool OnContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                    const btCollisionObjectWrapper* w1, int, int) {
    auto* a = static_cast<const PhysicsShape*>(w0->getCollisionShape()->getUserPointer());
    auto* b = static_cast<const PhysicsShape*>(w1->getCollisionShape()->getUserPointer());
    if (!a || !b) return false;
    const PhysicsMaterial& ma = a->collider->material;
    const PhysicsMaterial& mb = b->collider->material;
    cp.m_combinedFriction = std::max(0.0f, (ma.friction + mb.friction) * 0.5f);
    cp.m_combinedRestitution = Mathf::Clamp01((ma.bounciness + mb.bounciness) * 0.5f);
    return true;
}

} // namespace

PhysicsShape::PhysicsShape() : PhysicsProxy(Kind::Shape) {}
PhysicsShape::~PhysicsShape() = default;
PhysicsBody::PhysicsBody() : PhysicsProxy(Kind::Body) {}
PhysicsBody::~PhysicsBody() = default;

PhysicsWorld::PhysicsWorld() : _filter(std::make_unique<Filter>()) {
    _filter->matrix = &_matrix;
}

PhysicsWorld::~PhysicsWorld() {
    ClearWorld();
}

bool PhysicsWorld::Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    PhysicsBody* b0 = AsBody(o0);
    PhysicsBody* b1 = AsBody(o1);
    PhysicsShape* s0 = b0 ? nullptr : AsShape(o0);
    PhysicsShape* s1 = b1 ? nullptr : AsShape(o1);
    if ((!b0 && !s0) || (!b1 && !s1)) return false;
    if ((b0 && b0->parts.empty()) || (b1 && b1->parts.empty())) return false;
    PhysicsBody* owner0 = b0 ? b0 : s0->owner;
    PhysicsBody* owner1 = b1 ? b1 : s1->owner;
    if (owner0 && owner0 == owner1) return false; // parts of one body never meet
    // Trigger pairs need a rigid body on one side, and layers that meet; solid pairs need a dynamic body.
    if ((s0 && s0->trigger) || (s1 && s1->trigger)) {
        if (!owner0 && !owner1) return false;
        // Pruned here, a pair of layers that never meet costs nothing in the step. Shapes come back
        // through here when their layer or role changes, bodies when their parts do.
        auto meets = [this](const PhysicsShape& s, const PhysicsBody* b, const PhysicsShape* other) {
            if (other) return matrix->TriggersMeet(s.layer, other->layer);
            for (const PhysicsShape* p : b->parts)
                if (matrix->TriggersMeet(s.layer, p->layer)) return true;
            return false;
        };
        return s0 ? meets(*s0, b1, s1) : meets(*s1, b0, nullptr);
    }
    return (b0 && !b0->kinematic) || (b1 && !b1->kinematic);
}

void PhysicsWorld::EnsureWorld() {
    if (_world) return;
    if (!_matrixLoaded) LoadMatrix();
    // Bullet's default pools (4096 manifolds and algorithms) are cleared at creation, which costs more
    // than a level's scene build; a level holds far fewer, and past the pool Bullet takes the heap.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 512;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    _config = std::make_unique<btDefaultCollisionConfiguration>(pools);
    _dispatcher = std::make_unique<btCollisionDispatcher>(_config.get());
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                       _config.get());
    _world->setGravity(ToBullet(_gravity));
    // Same binary, same input: same simulation. No shuffled solver order; a fresh seed per world.
    _world->getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    _solver->setRandSeed(0);
    // Static shapes only get new bounds when they move (done in SyncShape).
    _world->setForceUpdateAllAabbs(false);
    _world->getPairCache()->setOverlapFilterCallback(_filter.get());
    _dispatcher->setNearCallback(&PhysicsWorld::NearCallback);
    gContactAddedCallback = &OnContactAdded;
}

PhysicsPose PhysicsWorld::WorldPose(const Transform& t, Vector3* scale, std::vector<const Transform*>* chain,
                                    bool* changed) {
    // Walk up once, then compose down the way Transform does level by level.
    const Transform* stack[64];
    size_t n = 0;
    bool same = chain != nullptr;
    for (const Transform* p = &t; p && n < 64; p = p->parent()) {
        if (same && (n >= chain->size() || (*chain)[n] != p)) same = false;
        stack[n++] = p;
    }
    if (chain) {
        same = same && n == chain->size();
        if (!same) chain->assign(stack, stack + n);
        if (changed) *changed = !same;
    }
    if (n == 1) { // a root: the local values are the world values
        if (scale) *scale = t.localScale();
        return {t.localPosition(), t.localRotation()};
    }
    if (stack[n - 1]->parent()) { // deeper than the stack: let Transform do it
        if (scale) *scale = t.lossyScale();
        return {t.position(), t.rotation()};
    }
    ComposeFromRoot(t);
    if (scale) *scale = t._composedScale;
    return {t._composedPosition, t._composedRotation.Normalized()};
}

PhysicsPose PhysicsWorld::PoseAlongChain(const std::vector<const Transform*>& chain, Vector3& scale) {
    // WorldPose's answer for a transform whose chain is known.
    const Transform& t = *chain.front();
    if (chain.size() == 1) {
        scale = t.localScale();
        return {t.localPosition(), t.localRotation()};
    }
    if (chain.back()->parent()) {
        scale = t.lossyScale();
        return {t.position(), t.rotation()};
    }
    ComposeFromRoot(t);
    scale = t._composedScale;
    return {t._composedPosition, t._composedRotation.Normalized()};
}

void PhysicsWorld::ComposeFromRoot(const Transform& t) {
    // Composed down from the root level by level, without renormalising on the way; each level is
    // kept until its transform's stamp changes, so a moved limb costs one level, not the whole chain.
    const uint64_t stamp = t.worldStamp();
    if (t._composedStamp == stamp) return;
    if (const Transform* p = t.parent()) {
        ComposeFromRoot(*p);
        t._composedPosition =
            p->_composedPosition +
            Rotate(p->_composedRotation, Vector3::Scale(p->_composedScale, t.localPosition()));
        t._composedRotation = p->_composedRotation * t.localRotation();
        t._composedScale = Vector3::Scale(p->_composedScale, t.localScale());
    } else {
        t._composedPosition = t.localPosition();
        t._composedRotation = t.localRotation();
        t._composedScale = t.localScale();
    }
    t._composedStamp = stamp;
}

const PhysicsPose& PhysicsWorld::BodyPose(PhysicsBody& b) {
    const uint64_t stamp = b.transform->worldStamp();
    if (stamp != b.poseStamp) {
        b.pose = WorldPose(*b.transform);
        b.poseStamp = stamp;
    }
    return b.pose;
}

PhysicsBody* PhysicsWorld::FindOwner(const std::vector<const Transform*>& chain) const {
    for (const Transform* t : chain)
        if (auto it = _bodyByObject.find(&t->sceneObject()); it != _bodyByObject.end()) return it->second;
    return nullptr;
}

Rigidbody* PhysicsWorld::BodyAbove(const Transform& t) const {
    for (const Transform* p = &t; p; p = p->parent())
        if (auto it = _bodyByObject.find(&p->sceneObject()); it != _bodyByObject.end())
            return it->second->rigidbody;
    return nullptr;
}

PhysicsShape* PhysicsWorld::ShapeOf(const btCollisionObject* o, int childIndex) const {
    if (PhysicsShape* s = AsShape(o)) return s;
    if (PhysicsBody* b = AsBody(o))
        if (childIndex >= 0 && childIndex < static_cast<int>(b->parts.size()))
            return b->parts[static_cast<size_t>(childIndex)];
    return nullptr;
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb._state) return;
    _querySynced = false;
    _layerSynced = false;
    _settled = false;
    EnsureWorld();
    SceneObject& o = rb.sceneObject();
    ENGINE_REQUIRE(!_bodyByObject.count(&o), Warning,
                   "\"{}\" has more than one Rigidbody; only the first one simulates", o.name());
    auto b = std::make_unique<PhysicsBody>();
    b->rigidbody = &rb;
    b->transform = &rb.transform();
    b->object = &o;
    b->empty = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b->empty.get(), btVector3(0.1f, 0.1f, 0.1f));
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserPointer(static_cast<PhysicsProxy*>(b.get()));
    b->body->setFlags(b->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->body->setCollisionFlags(b->body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    // Resting means really resting: Bullet's defaults put slowly rolling balls to sleep.
    b->body->setSleepingThresholds(0.1f, 0.1f);
    PhysicsPose pose = WorldPose(*b->transform);
    b->body->setWorldTransform(ToBullet(pose));
    b->body->setInterpolationWorldTransform(ToBullet(pose));
    b->written = b->derived = pose;
    PhysicsBody* raw = b.get();
    rb._state = raw;
    _bodies.push_back(std::move(b));
    _bodyByObject[&o] = raw;
    ++_ownerGeneration;
    ApplySettings(*raw);
    AddToWorld(*raw);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    PhysicsBody* b = rb._state;
    if (!b) return;
    _querySynced = false;
    _layerSynced = false;
    _settled = false;
    Joint::BodyLeaving(*b->body); // its joints let go while both bodies still exist
    for (auto& s : _shapes)
        if (s->owner == b) {
            if (s->asPart) {
                s->placed = false; // the compound goes with the body
                s->asPart = false;
            } else {
                Unplace(*s);
            }
            s->owner = nullptr;
            s->ownerGeneration = 0;
        }
    if (b->inWorld) RemoveFromWorld(*b);
    _bodyByObject.erase(b->object);
    ++_ownerGeneration;
    rb._state = nullptr;
    _bodies.erase(std::find_if(_bodies.begin(), _bodies.end(), [b](auto& p) { return p.get() == b; }));
}

void PhysicsWorld::AddCollider(Collider& c) {
    if (c._state) return;
    _querySynced = false;
    _layerSynced = false;
    _settled = false;
    EnsureWorld();
    auto s = std::make_unique<PhysicsShape>();
    s->collider = &c;
    s->transform = &c.transform();
    c._state = s.get();
    _shapes.push_back(std::move(s)); // placed at the next sync
    ++_shapeListGeneration;
}

void PhysicsWorld::RemoveCollider(Collider& c, bool silently) {
    PhysicsShape* s = c._state;
    if (!s) return;
    _querySynced = false;
    _layerSynced = false;
    _settled = false;
    if (s->placed && s->asPart && s->owner) {
        Unplace(*s);
        s->owner->retired.push_back(std::move(s->shape));
    } else {
        Unplace(*s);
    }
    _tracker.Forget(c, silently);
    c._state = nullptr;
    _shapes.erase(std::find_if(_shapes.begin(), _shapes.end(), [s](auto& p) { return p.get() == s; }));
    ++_shapeListGeneration;
}

// ---------------------------------------------------------------- settings

void PhysicsWorld::SetGravity(Vector3 g) {
    _querySynced = false;
    _layerSynced = false;
    _settled = false;
    _gravity = g;
    ++_gravityGeneration;
    if (_world) _world->setGravity(ToBullet(g));
}

void PhysicsWorld::SetBodyGravity(PhysicsBody& b) {
    b.body->setGravity(b.useGravity ? ToBullet(_gravity) : btVector3(0, 0, 0));
    b.gravityGeneration = _gravityGeneration;
}

void PhysicsWorld::ApplyMass(PhysicsBody& b) {
    btRigidBody& body = *b.body;
    if (b.kinematic) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        body.setCcdMotionThreshold(0.0f);
    } else {
        body.setMassProps(b.mass, ToBullet(b.unitInertia * b.mass));
        // A body that moves more than its smallest half size in one step is swept, so it cannot pass
        // through thin walls.
        body.setCcdMotionThreshold(b.ccdRadius);
        body.setCcdSweptSphereRadius(b.ccdRadius * 0.8f);
    }
    body.updateInertiaTensor();
    SetBodyGravity(b);
}

bool PhysicsWorld::SettingsApplied(const PhysicsBody& b) const {
    const Rigidbody& rb = *b.rigidbody;
    const float mass = rb.mass > 1e-7f ? rb.mass : 1e-7f;
    return b.applied && rb.isKinematic == b.kinematic && mass == b.mass && rb.useGravity == b.useGravity &&
           b.gravityGeneration == _gravityGeneration && rb.drag == b.drag &&
           rb.angularDrag == b.angularDrag && Time::fixedDeltaTime() == b.step &&
           rb.constraints == b.constraints;
}

void PhysicsWorld::ApplySettings(PhysicsBody& b) {
    const Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    const float mass = rb.mass > 1e-7f ? rb.mass : 1e-7f;
    const float step = Time::fixedDeltaTime();
    const bool first = !b.applied;
    const bool kinematicChanged = first || rb.isKinematic != b.kinematic;
    const bool massChanged = first || mass != b.mass;
    const bool gravityChanged =
        first || rb.useGravity != b.useGravity || b.gravityGeneration != _gravityGeneration;
    const bool dampingChanged =
        first || rb.drag != b.drag || rb.angularDrag != b.angularDrag || step != b.step;
    const bool constraintsChanged = first || rb.constraints != b.constraints;
    if (!kinematicChanged && !massChanged && !gravityChanged && !dampingChanged && !constraintsChanged)
        return;
    WriteDozing(b);
    b.applied = true;
    b.mass = mass;
    b.useGravity = rb.useGravity;
    if (kinematicChanged) {
        if (b.dozing) Wake(b);
        // The dynamics world sorts bodies into static and moving ones when they are added.
        bool readd = b.inWorld;
        if (readd) RemoveFromWorld(b);
        b.kinematic = rb.isKinematic;
        int flags = body.getCollisionFlags();
        if (b.kinematic) {
            body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            body.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            // The speed Bullet derived from the last kinematic moves is not a velocity to keep.
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            body.forceActivationState(ACTIVE_TAG);
            body.setDeactivationTime(0.0f);
            b.derived = b.written; // the body starts from where the transform is
        }
        ApplyMass(b);
        if (readd) AddToWorld(b);
    } else if (massChanged) {
        ApplyMass(b);
    } else if (gravityChanged) {
        SetBodyGravity(b);
    }
    if (dampingChanged) {
        b.drag = rb.drag;
        b.angularDrag = rb.angularDrag;
        b.step = step;
        body.setDamping(Damping(rb.drag, step), Damping(rb.angularDrag, step));
    }
    if (constraintsChanged) {
        b.constraints = rb.constraints;
        auto off = [&](RigidbodyConstraints f) { return HasConstraint(rb.constraints, f) ? 0.0f : 1.0f; };
        body.setLinearFactor(btVector3(off(RigidbodyConstraints::FreezePositionX),
                                       off(RigidbodyConstraints::FreezePositionY),
                                       off(RigidbodyConstraints::FreezePositionZ)));
        body.setAngularFactor(btVector3(off(RigidbodyConstraints::FreezeRotationX),
                                        off(RigidbodyConstraints::FreezeRotationY),
                                        off(RigidbodyConstraints::FreezeRotationZ)));
    }
    if (!b.kinematic) body.activate(true);
}

void PhysicsWorld::AddToWorld(PhysicsBody& b) {
    if (b.inWorld) return;
    _world->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b.inWorld = true;
}

void PhysicsWorld::RemoveFromWorld(PhysicsBody& b) {
    if (!b.inWorld) return;
    _world->removeRigidBody(b.body.get());
    b.inWorld = false;
}

// ---------------------------------------------------------------- sync

void PhysicsWorld::Sync(bool forStep) {
    if (!_world) return;
    _syncingForStep = forStep;
    _querySynced = !forStep;
    _layerSynced = false;
    _querySyncStamp = Transform::LatestStamp();
    _hierarchyNow = World::Get().hierarchyGeneration();
    for (size_t i = 0; i < _bodies.size(); ++i)
        ApplySettings(*_bodies[i]);
    for (size_t i = 0; i < _shapes.size(); ++i)
        SyncShape(*_shapes[i]);
    for (size_t i = 0; i < _bodies.size(); ++i)
        SyncBody(*_bodies[i], forStep);
    _settled = true;
    // Bullet leaves the bounds where bodies were before the step; queries need them where they are.
    if (!forStep && _boundsStale) {
        _world->updateAabbs();
        _boundsStale = false;
    }
}

btDiscreteDynamicsWorld* PhysicsWorld::ForQuery(int layerMask) {
    if (!_world) return nullptr;
    if (autoSyncTransforms) {
        if (layerMask != -1 && _settled) {
            // Nothing moved since a sync that covered these layers: only edited fields could matter.
            const uint64_t stamp = Transform::LatestStamp();
            const bool covered = (_querySynced && _querySyncStamp == stamp) ||
                                 (_layerSynced && _layerSyncStamp == stamp && !(layerMask & ~_layerSyncMask));
            if (!covered || !FieldsInLine(layerMask)) SyncLayers(layerMask);
        } else if (!SyncedForQuery())
            Sync(false);
    } else if (_boundsStale) {
        _world->updateAabbs();
        _boundsStale = false;
    }
    return _world.get();
}

const std::vector<PhysicsShape*>& PhysicsWorld::ShapesOn(int layerMask) const {
    // Queries use a few masks over and over; each keeps its shapes in the world's order, so they are
    // synced in the same order as a walk over all of them would.
    const uint64_t layers = SceneObject::LayerChanges();
    ShapeList* list = nullptr;
    for (ShapeList& l : _shapeLists)
        if (l.mask == layerMask) list = &l;
    if (!list) {
        if (_shapeLists.size() >= 8) _shapeLists.erase(_shapeLists.begin());
        list = &_shapeLists.emplace_back();
        list->mask = layerMask;
        list->shapeGeneration = _shapeListGeneration - 1;
    }
    if (list->shapeGeneration != _shapeListGeneration || list->layerChanges != layers) {
        list->shapes.clear();
        for (const auto& s : _shapes)
            if (layerMask & (1 << s->collider->sceneObject().layer())) list->shapes.push_back(s.get());
        list->shapeGeneration = _shapeListGeneration;
        list->layerChanges = layers;
    }
    return list->shapes;
}

bool PhysicsWorld::FieldsInLine(int layerMask) const {
    for (const PhysicsShape* s : ShapesOn(layerMask)) {
        const Collider& c = *s->collider;
        const int layer = c.sceneObject().layer();
        if (!s->placed || c.isTrigger != s->trigger || layer != s->layer ||
            !SameSpec(c.DescribeShape(s->scale), s->spec))
            return false;
    }
    for (const auto& b : _bodies)
        if (!SettingsApplied(*b)) return false;
    return true;
}

void PhysicsWorld::SyncLayers(int layerMask) {
    // A query sees only its layers: the shapes on them and the bodies they ride on are brought in line;
    // the rest waits for the step or a query that sees everything.
    _syncingForStep = false;
    ++_layerSyncGeneration;
    _hierarchyNow = World::Get().hierarchyGeneration();
    const uint64_t stamp = Transform::LatestStamp();
    for (PhysicsShape* shape : ShapesOn(layerMask)) {
        PhysicsShape& s = *shape;
        SyncShape(s);
        if (s.owner) s.owner->layerSync = _layerSyncGeneration;
    }
    for (size_t i = 0; i < _bodies.size(); ++i) {
        PhysicsBody& b = *_bodies[i];
        if (b.layerSync != _layerSyncGeneration) continue;
        ApplySettings(b);
        SyncBody(b, false);
        // Moved by the last step, its bounds are still where it was.
        if (_boundsStale && b.inWorld && !b.kinematic) _world->updateSingleAabb(b.body.get());
    }
    // What another query of these layers can skip, as long as nothing moves (shapes placed now
    // change nothing that matters: the stamp only counts moves).
    const bool again = _layerSynced && _layerSyncStamp == stamp;
    _layerSyncMask = again ? (_layerSyncMask | layerMask) : layerMask;
    _layerSyncStamp = stamp;
    _layerSynced = true;
}

bool PhysicsWorld::SyncedForQuery() const {
    if (!_querySynced || _querySyncStamp != Transform::LatestStamp()) return false;
    // Fields are plain members that scripts may set at any time: compared, as the sync would.
    for (const auto& s : _shapes) {
        const Collider& c = *s->collider;
        if (!s->placed || c.isTrigger != s->trigger || c.sceneObject().layer() != s->layer ||
            !SameSpec(c.DescribeShape(s->scale), s->spec))
            return false;
    }
    for (const auto& b : _bodies)
        if (!SettingsApplied(*b)) return false;
    return true;
}

void PhysicsWorld::SyncShape(PhysicsShape& s) {
    const Collider& c = *s.collider;
    bool reparented = false;
    // The same stamp means the same chain and the same pose as at the last walk.
    const uint64_t stamp = s.transform->worldStamp();
    if (stamp != s.poseStamp) {
        // The same hierarchy means the same chain of parents: no walk to compare it.
        if (s.chainHierarchy == _hierarchyNow && !s.chain.empty()) {
            s.pose = PoseAlongChain(s.chain, s.scale);
        } else {
            s.pose = WorldPose(*s.transform, &s.scale, &s.chain, &reparented);
            s.chainHierarchy = _hierarchyNow;
        }
        s.poseStamp = stamp;
    }
    const PhysicsPose pose = s.pose;
    const Vector3 scale = s.scale;
    PhysicsBody* owner = s.owner;
    if (reparented || s.ownerGeneration != _ownerGeneration) {
        owner = FindOwner(s.chain);
        s.ownerGeneration = _ownerGeneration;
    }
    // A body on the same object (a limb's) takes this walk instead of walking again.
    if (owner && owner->transform == s.transform && owner->poseStamp != stamp) {
        owner->pose = pose;
        owner->poseStamp = stamp;
    }
    const std::vector<const Transform*>& chain = s.chain;
    Collider::Shape spec = c.DescribeShape(scale);
    const bool trigger = c.isTrigger;
    const bool asPart = owner && !trigger;
    const int layer = c.sceneObject().layer();
    // Nothing about it changed since the last sync: the placement stands (a part's world pose may
    // have been carried by a move since, and goes back to where its transform is).
    if (s.placed && stamp == s.centreStamp && owner == s.owner && trigger == s.trigger &&
        asPart == s.asPart && layer == s.layer && SameSpec(spec, s.spec)) {
        if (asPart) {
            s.world = s.centre;
            return;
        }
        if (Exact(s.centre, s.world)) return;
    }
    const bool reshape = !s.shape || !SameShape(spec, s.spec);
    if (s.placed &&
        (reshape || owner != s.owner || asPart != s.asPart || trigger != s.trigger || layer != s.layer)) {
        bool wasPart = s.asPart;
        PhysicsBody* oldOwner = s.owner;
        Unplace(s);
        if (reshape && wasPart && oldOwner) oldOwner->retired.push_back(std::move(s.shape));
    }
    if (reshape) {
        s.shape = MakeShape(spec);
        s.shape->setUserPointer(&s);
    }
    s.spec = spec;
    s.owner = owner;
    s.asPart = asPart;
    s.trigger = trigger;
    s.layer = layer;
    PhysicsPose centre{pose.position + Rotate(pose.rotation, spec.center), pose.rotation};
    s.centre = centre;
    s.centreStamp = stamp;
    if (asPart) {
        // Pose relative to the body's object, straight from the local transforms in between, so it
        // stays exactly the same while nothing in between moves.
        if (stamp != s.localStamp || owner != s.localOwner || spec.center.x != s.localCenter.x ||
            spec.center.y != s.localCenter.y || spec.center.z != s.localCenter.z) {
            size_t k = 0;
            while (k < chain.size() && &chain[k]->sceneObject() != owner->object)
                ++k;
            Vector3 sc = Vector3::one();
            for (size_t i = chain.size(); i-- > k;)
                sc = Vector3::Scale(sc, chain[i]->localScale());
            PhysicsPose composed;
            for (size_t i = k; i-- > 0;) {
                composed.position = composed.position +
                                    Rotate(composed.rotation, Vector3::Scale(sc, chain[i]->localPosition()));
                composed.rotation = composed.rotation * chain[i]->localRotation();
                sc = Vector3::Scale(sc, chain[i]->localScale());
            }
            composed.position = composed.position + Rotate(composed.rotation, spec.center);
            composed.rotation = composed.rotation.Normalized();
            s.composedLocal = composed;
            s.localStamp = stamp;
            s.localOwner = owner;
            s.localCenter = spec.center;
        }
        const PhysicsPose local = s.composedLocal;
        s.world = centre;
        if (!s.placed) {
            s.local = local;
            Place(s);
        } else if (!Exact(local, s.local)) {
            s.local = local;
            owner->partsMoved = true;
        }
        return;
    }
    if (!s.placed) {
        s.world = centre;
        Place(s);
    } else if (!Exact(centre, s.world)) {
        bool wake = !owner && !trigger;
        if (wake) WakeAround(*s.object);
        s.world = centre;
        s.object->setWorldTransform(ToBullet(centre));
        // Shapes riding on a body are awake: the step refreshes their bounds itself.
        if (!owner || !_syncingForStep) _world->updateSingleAabb(s.object.get());
        if (wake) WakeAround(*s.object);
    }
}

void PhysicsWorld::Place(PhysicsShape& s) {
    if (s.asPart) {
        s.owner->parts.push_back(&s);
        s.owner->partsDirty = true;
        s.placed = true;
        return;
    }
    if (!s.object) {
        s.object = std::make_unique<btCollisionObject>();
        s.object->setUserPointer(static_cast<PhysicsProxy*>(&s));
    }
    btCollisionObject& o = *s.object;
    o.setCollisionShape(s.shape.get());
    o.setWorldTransform(ToBullet(s.world));
    o.setInterpolationWorldTransform(ToBullet(s.world));
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    flags |= s.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // Static shapes sleep so that resting bodies cost nothing; shapes riding on a body stay awake.
    o.forceActivationState(s.owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    _world->addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    s.placed = true;
}

void PhysicsWorld::Unplace(PhysicsShape& s) {
    if (!s.placed) return;
    s.placed = false;
    if (s.asPart) {
        if (s.owner) {
            auto& p = s.owner->parts;
            p.erase(std::remove(p.begin(), p.end(), &s), p.end());
            s.owner->partsDirty = true;
        }
        return;
    }
    if (!s.object) return;
    if (!s.owner && !s.trigger) WakeAround(*s.object);
    _world->removeCollisionObject(s.object.get());
}

void PhysicsWorld::WakeAround(const btCollisionObject& o) {
    // Bodies asleep on a static shape that goes away or moves must notice.
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            if (PhysicsBody* b = AsBody(static_cast<const btCollisionObject*>(proxy->m_clientObject)))
                if (!b->kinematic) b->body->activate(true);
            return true;
        }
    } waker;
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    btVector3 slack(0.05f, 0.05f, 0.05f);
    _broadphase->aabbTest(lo - slack, hi + slack, waker);
}

void PhysicsWorld::SyncBody(PhysicsBody& b, bool forStep) {
    const PhysicsPose pose = BodyPose(b);
    if (b.partsDirty)
        RebuildParts(b, pose);
    else if (b.partsMoved)
        UpdateParts(b);
    btRigidBody& body = *b.body;
    const PhysicsPose com{b.com, Quaternion::identity()};
    if (b.kinematic) {
        PhysicsPose target = pose;
        if (forStep && b.hasMovePosition) target.position = b.movePosition;
        if (forStep && b.hasMoveRotation) target.rotation = b.moveRotation.Normalized();
        if (forStep && (b.hasMovePosition || b.hasMoveRotation)) MoveAttached(b, pose, target);
        if (!Exact(target, b.written)) {
            if (forStep && b.dozing) {
                // The step reads nothing of a dozing body: its transform waits until something does.
                b.dozePendingPose = target;
                b.dozePending = true;
            } else {
                // Bullet derives the kinematic velocity from the previous pose, so contacts push right.
                body.setWorldTransform(ToBullet(Compose(target, com)));
                b.dozePending = false;
                // The step does it for awake bodies; a body without solid parts is in no pair or query.
                if (!forStep && !b.parts.empty()) _world->updateSingleAabb(&body);
            }
            b.written = target;
        } else if (!forStep) {
            WriteDozing(b); // a sync outside the step leaves every transform where it belongs
        }
        return;
    }
    if (!Near(pose, b.written)) { // the game moved the transform: the body goes there
        btTransform t = ToBullet(Compose(pose, com));
        body.setWorldTransform(t);
        body.setInterpolationWorldTransform(t);
        body.activate(true);
        if (b.inWorld && !forStep) _world->updateSingleAabb(&body);
        b.written = b.derived = pose;
    }
    if (forStep && (b.hasMovePosition || b.hasMoveRotation)) {
        PhysicsPose target{b.hasMovePosition ? b.movePosition : pose.position,
                           b.hasMoveRotation ? b.moveRotation.Normalized() : pose.rotation};
        MoveAttached(b, pose, target);
        btTransform t = ToBullet(Compose(target, com));
        body.setWorldTransform(t);
        body.setInterpolationWorldTransform(t);
        body.activate(true);
    }
}

void PhysicsWorld::MoveAttached(PhysicsBody& b, const PhysicsPose& from, const PhysicsPose& to) {
    // The shapes riding on a body go where the move takes it, so triggers see them there this step.
    PhysicsPose delta = Compose(to, Inverse(from));
    for (PhysicsShape* p : b.parts)
        p->world = Compose(delta, p->world);
    for (auto& s : _shapes)
        if (s->owner == &b && s->placed && !s->asPart) {
            s->world = Compose(delta, s->world);
            s->object->setWorldTransform(ToBullet(s->world)); // awake: the step refreshes its bounds
        }
}

void PhysicsWorld::RebuildParts(PhysicsBody& b, const PhysicsPose& objectPose) {
    if (b.dozing) Wake(b);
    bool readd = b.inWorld;
    if (readd) RemoveFromWorld(b);
    // Centre of mass: the volume-weighted middle of the solid parts, density the same everywhere.
    float total = 0.0f;
    Vector3 sum;
    for (PhysicsShape* p : b.parts) {
        float v = std::max(Volume(p->spec), 1e-9f);
        total += v;
        sum += p->local.position * v;
    }
    Vector3 com = total > 0.0f ? sum / total : Vector3();
    auto compound = std::make_unique<btCompoundShape>(b.parts.size() > 8);
    btMatrix3x3 inertia(0, 0, 0, 0, 0, 0, 0, 0, 0);
    float smallest = 0.0f;
    for (size_t i = 0; i < b.parts.size(); ++i) {
        PhysicsShape* p = b.parts[i];
        PhysicsPose local{p->local.position - com, p->local.rotation};
        compound->addChildShape(ToBullet(local), p->shape.get());
        // Inertia per kilogram: each part's own, turned into the body's axes, moved to the centre.
        float share = std::max(Volume(p->spec), 1e-9f) / total;
        btVector3 own;
        p->shape->calculateLocalInertia(share, own);
        btMatrix3x3 r(ToBullet(local.rotation));
        btMatrix3x3 diag(own.x(), 0, 0, 0, own.y(), 0, 0, 0, own.z());
        btMatrix3x3 turned = r * diag * r.transpose();
        btVector3 d = ToBullet(local.position);
        btMatrix3x3 shift(d.dot(d) - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(),
                          d.dot(d) - d.y() * d.y(), -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(),
                          d.dot(d) - d.z() * d.z());
        for (int row = 0; row < 3; ++row)
            inertia[row] += turned[row] + shift[row] * share;
        float h = SmallestHalfSize(p->spec);
        smallest = i == 0 ? h : std::min(smallest, h);
    }
    // Bullet keeps a diagonal inertia in the body's axes; off-diagonal terms of odd compounds drop.
    b.unitInertia = b.parts.empty() ? Vector3(0.1f, 0.1f, 0.1f)
                                    : Vector3(std::max(inertia[0][0], 1e-6f), std::max(inertia[1][1], 1e-6f),
                                              std::max(inertia[2][2], 1e-6f));
    b.com = com;
    b.ccdRadius = smallest;
    b.body->setCollisionShape(b.parts.empty() ? static_cast<btCollisionShape*>(b.empty.get())
                                              : static_cast<btCollisionShape*>(compound.get()));
    b.compound = std::move(compound);
    b.retired.clear();
    ApplyMass(b);
    btTransform t = ToBullet(Compose(objectPose, {com, Quaternion::identity()}));
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    b.written = b.derived = objectPose;
    if (!b.kinematic) b.body->activate(true);
    if (readd) AddToWorld(b);
    b.partsDirty = false;
    b.partsMoved = false;
}

void PhysicsWorld::UpdateParts(PhysicsBody& b) {
    // Moving parts (animated limbs) keep the centre of mass they had when the compound was built.
    for (size_t i = 0; i < b.parts.size(); ++i) {
        const PhysicsShape* p = b.parts[i];
        b.compound->updateChildTransform(
            static_cast<int>(i), ToBullet(PhysicsPose{p->local.position - b.com, p->local.rotation}), false);
    }
    b.compound->recalculateLocalAabb();
    if (b.inWorld) _world->updateSingleAabb(b.body.get());
    b.partsMoved = false;
}

// ---------------------------------------------------------------- step

void PhysicsWorld::Step(float dt) {
    if (!_world || !(dt > 0.0f)) return;
    if (!_matrixLoaded) LoadMatrix();
    Sync(true);
    DozeOrWake(dt);
    for (auto& b : _bodies)
        b->preStepVelocity = FromBullet(b->body->getLinearVelocity());
    _overlapScratch.clear();
    _stepping = true;
    _world->stepSimulation(dt, 0, dt);
    _stepping = false;
    _boundsStale = true;
    WriteBack();
    FrameProfile::Scope contacts(FrameProfile::Stage::Contacts);
    Collect();
    _tracker.Update(_overlapScratch, _touchScratch, _contactScratch);
    _tracker.Dispatch();
}

static_assert(sizeof(btTransform) == 16 * sizeof(float), "a Bullet transform is kept as 16 floats");

void PhysicsWorld::DozeOrWake(float dt) {
    for (auto& p : _bodies) {
        PhysicsBody& b = *p;
        btRigidBody& body = *b.body;
        const bool idle = b.kinematic && b.inWorld && b.parts.empty() && body.getNumConstraintRefs() == 0;
        if (idle && !b.dozing) {
            // From here on its velocity is followed here: Bullet's last placement and velocities.
            std::memcpy(b.dozeCurrent.raw, &body.getInterpolationWorldTransform(), sizeof b.dozeCurrent.raw);
            b.dozeCurrent.isPose = false;
            b.dozeLinear = FromBullet(body.getLinearVelocity());
            b.dozeAngular = FromBullet(body.getAngularVelocity());
            b.dozeSteps = 0;
            b.dozing = true;
            body.forceActivationState(ISLAND_SLEEPING);
        } else if (!idle && b.dozing) {
            Wake(b);
        }
        if (b.dozing) { // what Bullet's step would note of a kinematic body
            b.dozePrevious = b.dozeCurrent;
            b.dozeCurrent.isPose = b.dozePending;
            if (b.dozePending)
                b.dozeCurrent.pose = b.dozePendingPose;
            else
                std::memcpy(b.dozeCurrent.raw, &body.getWorldTransform(), sizeof b.dozeCurrent.raw);
            b.dozeStep = dt;
            if (b.dozeSteps < 2) ++b.dozeSteps;
        }
    }
}

void PhysicsWorld::Wake(PhysicsBody& b) {
    // Bullet takes over as if it had followed the body all along.
    btRigidBody& body = *b.body;
    Vector3 linear, angular;
    VelocityOf(b, linear, angular);
    btTransform last;
    body.setInterpolationWorldTransform(*TransformOf(b, b.dozeCurrent, last));
    WriteDozing(b);
    body.setLinearVelocity(ToBullet(linear));
    body.setAngularVelocity(ToBullet(angular));
    body.setInterpolationLinearVelocity(ToBullet(linear));
    body.setInterpolationAngularVelocity(ToBullet(angular));
    body.forceActivationState(b.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    b.dozing = false;
}

btTransform* PhysicsWorld::TransformOf(const PhysicsBody& b, const PhysicsBody::DozePlace& place,
                                       btTransform& out) {
    // The centre of mass stays while a body dozes: parts that change wake it first.
    if (place.isPose)
        out = ToBullet(Compose(place.pose, {b.com, Quaternion::identity()}));
    else
        std::memcpy(static_cast<void*>(&out), place.raw, sizeof place.raw);
    return &out;
}

void PhysicsWorld::WriteDozing(PhysicsBody& b) {
    if (!b.dozePending) return;
    b.body->setWorldTransform(ToBullet(Compose(b.dozePendingPose, {b.com, Quaternion::identity()})));
    b.dozePending = false;
}

void PhysicsWorld::VelocityOf(const PhysicsBody& b, Vector3& linear, Vector3& angular) {
    if (!b.dozing || b.dozeSteps == 0) {
        const btRigidBody& body = *b.body;
        linear = b.dozing ? b.dozeLinear : FromBullet(body.getLinearVelocity());
        angular = b.dozing ? b.dozeAngular : FromBullet(body.getAngularVelocity());
        return;
    }
    btTransform previous, current;
    TransformOf(b, b.dozePrevious, previous);
    TransformOf(b, b.dozeCurrent, current);
    btVector3 lin, ang;
    btTransformUtil::calculateVelocity(previous, current, b.dozeStep, lin, ang);
    linear = FromBullet(lin);
    angular = FromBullet(ang);
}

void PhysicsWorld::WriteBack() {
    std::vector<const Transform*>& written = _writtenScratch;
    written.clear();
    for (size_t i = 0; i < _bodies.size(); ++i) {
        PhysicsBody& b = *_bodies[i];
        Transform& t = *b.transform;
        bool moved = b.hasMovePosition || b.hasMoveRotation;
        b.hasMovePosition = b.hasMoveRotation = false;
        if (b.kinematic) {
            if (moved) {
                t.SetPositionAndRotation(b.written.position, b.written.rotation);
                b.written = BodyPose(b);
            }
            continue;
        }
        const btTransform& bt = b.body->getWorldTransform();
        Quaternion rot = FromBullet(bt.getRotation());
        PhysicsPose pose{FromBullet(bt.getOrigin()) - rot * b.com, rot};
        if (Exact(pose, b.derived)) continue; // asleep or still
        b.derived = pose;
        t.SetPositionAndRotation(pose.position, pose.rotation);
        b.written = BodyPose(b);
        written.push_back(&t);
    }
    // A body below one that was just written (a ragdoll's limb below its hips) moved with it in the
    // scene: put it back where the simulation has it, or the next sync would take that for a teleport.
    if (written.empty()) return;
    for (auto& body : _bodies) {
        PhysicsBody& b = *body;
        if (b.kinematic) continue;
        for (const Transform* p = b.transform->parent(); p; p = p->parent()) {
            if (std::find(written.begin(), written.end(), p) == written.end()) continue;
            b.transform->SetPositionAndRotation(b.derived.position, b.derived.rotation);
            b.written = BodyPose(b);
            break;
        }
    }
}

void PhysicsWorld::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                const btDispatcherInfo& info) {
    auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    PhysicsShape* s0 = AsShape(o0);
    PhysicsShape* s1 = AsShape(o1);
    // Trigger pairs need a yes or no, not contact points: test the shapes ourselves.
    if ((s0 && s0->trigger) || (s1 && s1->trigger)) {
        Get().TestTriggerPair(o0, o1);
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

void PhysicsWorld::TestTriggerPair(const btCollisionObject* o0, const btCollisionObject* o1) {
    if (!_stepping) return;
    auto each = [](const btCollisionObject* o, auto&& fn) {
        if (PhysicsShape* s = AsShape(o)) {
            fn(s);
        } else if (PhysicsBody* b = AsBody(o)) {
            for (PhysicsShape* p : b->parts)
                fn(p);
        }
    };
    each(o0, [&](PhysicsShape* a) {
        if (a->collider->IsDestroying()) return;
        const int layerA = a->collider->sceneObject().layer();
        each(o1, [&](PhysicsShape* b) {
            if (b->collider->IsDestroying()) return;
            if (!a->owner && !b->owner) return;
            // Layers that never meet as triggers are not tested: such a pair can never be heard.
            if (!_matrix.TriggersMeet(layerA, b->collider->sceneObject().layer())) return;
            if (ShapeOverlap::Test(a->spec, a->world.position, a->world.rotation, b->spec, b->world.position,
                                   b->world.rotation))
                _overlapScratch.push_back({a->collider, b->collider, a->owner ? a->owner->rigidbody : nullptr,
                                           b->owner ? b->owner->rigidbody : nullptr});
        });
    });
}

void PhysicsWorld::Collect() {
    _contactScratch.clear();
    _touchScratch.clear();
    const int n = _dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btManifoldPoint& first = m->getContactPoint(0);
        PhysicsShape* a = ShapeOf(m->getBody0(), first.m_index0);
        PhysicsShape* b = ShapeOf(m->getBody1(), first.m_index1);
        if (!a || !b || a == b) continue;
        Collider* ca = a->collider;
        Collider* cb = b->collider;
        if (ca->IsDestroying() || cb->IsDestroying() || a->trigger || b->trigger) continue;
        bool dynamicA = a->owner && !a->owner->kinematic;
        bool dynamicB = b->owner && !b->owner->kinematic;
        if (!dynamicA && !dynamicB) continue;
        uint64_t ia = ca->instanceId(), ib = cb->instanceId();
        std::pair<uint64_t, uint64_t> key = ia < ib ? std::pair{ia, ib} : std::pair{ib, ia};
        _touchScratch.push_back(key);
        if (_tracker.Touching(key)) continue; // only a new touch needs the details
        auto velocity = [](const PhysicsShape* s) {
            if (!s->owner) return Vector3();
            return s->owner->kinematic ? FromBullet(s->owner->body->getLinearVelocity())
                                       : s->owner->preStepVelocity;
        };
        ObservedContact c;
        c.a = ca;
        c.b = cb;
        c.bodyA = a->owner ? a->owner->rigidbody : nullptr;
        c.bodyB = b->owner ? b->owner->rigidbody : nullptr;
        c.relativeVelocity = velocity(a) - velocity(b);
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            ContactPoint cp;
            cp.point = FromBullet((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            cp.normal = FromBullet(p.m_normalWorldOnB); // from b toward a
            cp.separation = p.getDistance();
            cp.thisCollider = ca;
            cp.otherCollider = cb;
            c.points.push_back(cp);
            c.impulse += cp.normal * p.getAppliedImpulse();
        }
        _contactScratch.push_back(std::move(c));
    }
}

// ---------------------------------------------------------------- reset

void PhysicsWorld::ClearWorld() {
    _querySynced = false;
    _layerSynced = false;
    _settled = false;
    Joint::WorldLeaving();
    for (auto& s : _shapes)
        s->collider->_state = nullptr;
    for (auto& b : _bodies)
        b->rigidbody->_state = nullptr;
    // The world lets go of its objects first; then the objects and shapes can go.
    _world.reset();
    _shapes.clear();
    ++_shapeListGeneration;
    _bodies.clear();
    _solver.reset();
    _broadphase.reset();
    _dispatcher.reset();
    _config.reset();
    _bodyByObject.clear();
}

void PhysicsWorld::SetLayerMatrix(const LayerCollisionMatrix& matrix) {
    _matrix = matrix;
    _matrixLoaded = true;
    if (!_world) return;
    for (auto& b : _bodies)
        WriteDozing(*b);
    btCollisionObjectArray& objects = _world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        _world->refreshBroadphaseProxy(objects[i]);
}

void PhysicsWorld::LoadMatrix() {
    _matrix.LoadProject();
    _matrixLoaded = true;
}

void PhysicsWorld::Reset() {
    _tracker.Clear();
    _matrixLoaded = false;
    ClearWorld();
    _gravity = Vector3(0, -9.81f, 0);
    ++_gravityGeneration;
    ++_ownerGeneration;
    queriesHitTriggers = true;
    autoSyncTransforms = true;
}

} // namespace engine
