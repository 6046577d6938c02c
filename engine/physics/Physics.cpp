/*
 * Answers the game's ray, sweep and overlap queries by forwarding to the one PhysicsWorld, which
 * also holds the gravity and query settings. A cast checks its input, has ReadyWorld bring the
 * simulation up to date, runs Bullet's test with a collector, and turns what was collected into
 * RaycastHit values through MakeHit. Overlap queries use Bullet only to find candidates and leave
 * the exact answer to ShapeOverlap. QueryFilter applies the same acceptance rules to both kinds of
 * query.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsBullet.h"
#include "engine/physics/ShapeOverlap.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace engine {

namespace {

// Casts longer than this are cut: Bullet's broadphase does not take infinite rays.
constexpr float LongestCast = 100000.0f;

// Filters in two stages: AcceptObject drops whole Bullet objects early, then Accept judges the
// single shape that was hit. The layer and the destroying state are read live from the scene,
// while the trigger role is the one stored at the shape's last sync.
struct QueryFilter {
    int mask;
    bool hitTriggers;
    bool Accept(const PhysicsShape* s) const {
        if (!s) return false;
        const Collider& c = *s->collider;
        if (c.IsDestroying() || c.sceneObject().IsDestroying()) return false;
        if (s->trigger && !hitTriggers) return false;
        return (mask & (1 << c.sceneObject().layer())) != 0;
    }
    bool AcceptObject(const btCollisionObject* o) const {
        auto* p = static_cast<const PhysicsProxy*>(o->getUserPointer());
        if (!p) return false;
        // The parts of a body can sit on different layers, so a body is refused here only when it
        // has none; each part is judged later by Accept.
        if (p->kind == PhysicsProxy::Kind::Body) return !static_cast<const PhysicsBody*>(p)->parts.empty();
        return Accept(static_cast<const PhysicsShape*>(p));
    }
};

// UseGlobal is resolved once, when the filter is built, so one query applies one trigger rule
// throughout.
QueryFilter MakeFilter(int layerMask, QueryTriggerInteraction triggers) {
    bool hit = triggers == QueryTriggerInteraction::Collide ||
               (triggers == QueryTriggerInteraction::UseGlobal && PhysicsWorld::Get().queriesHitTriggers);
    return {layerMask, hit};
}

// The simulation, in line with the scene on the query's layers, or null when nothing has ever been
// enabled.
btDiscreteDynamicsWorld* ReadyWorld(int layerMask) {
    return PhysicsWorld::Get().ForQuery(layerMask);
}

// When the shape belongs to a body, the hit reports the body's transform, not that of the child
// object carrying the collider. Without an owner, `rigidbody` is null and the transform is the
// collider's own.
RaycastHit MakeHit(const PhysicsShape& s, Vector3 point, Vector3 normal, float distance) {
    RaycastHit h;
    h.point = point;
    h.normal = normal.Normalized();
    h.distance = distance;
    h.collider = s.collider;
    h.rigidbody = s.owner ? s.owner->rigidbody : nullptr;
    h.transform = h.rigidbody ? &h.rigidbody->transform() : &s.collider->transform();
    return h;
}

// One accepted hit, with `fraction` running from 0 at the start of the cast to 1 at its end. Rays
// leave `point` at zero because their callers work it out from the fraction; sweeps fill it in.
struct Found {
    PhysicsShape* shape;
    float fraction;
    Vector3 normal;
    Vector3 point;
};

// Keeps either the nearest hit or, with `all` set, every accepted one. The value returned from
// addSingleResult tells Bullet how much of the ray is still of interest, so it decides which later
// hits get reported.
struct RayCollector : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    bool all = false;
    std::vector<Found> found;
    explicit RayCollector(QueryFilter f) : filter(f) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.AcceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a body's compound shape this index is the child number, which matches the order of
        // PhysicsBody::parts; ShapeOf ignores it for objects that are a single shape.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        PhysicsShape* s = PhysicsWorld::Get().ShapeOf(r.m_collisionObject, child);
        // Returning the fraction unchanged lets the ray pass through a refused shape and still
        // find something behind it.
        if (!filter.Accept(s)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (all) {
            found.push_back({s, r.m_hitFraction, FromBullet(n), Vector3()});
            return m_closestHitFraction; // keep the whole ray
        }
        // No comparison is needed: Bullet reports only hits nearer than m_closestHitFraction, so
        // the last one stored is the nearest.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        found.assign(1, {s, r.m_hitFraction, FromBullet(n), Vector3()});
        return r.m_hitFraction;
    }
};

// Keeps the nearest accepted hit of a sphere sweep; `best.shape` stays null when nothing was met.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    QueryFilter filter;
    Found best{nullptr, 1.0f, Vector3(), Vector3()};
    explicit SweepCollector(QueryFilter f) : filter(f) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.AcceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        PhysicsShape* s = PhysicsWorld::Get().ShapeOf(r.m_hitCollisionObject, child);
        // A shape the sphere already overlaps at the start is not in its way.
        if (!filter.Accept(s) || r.m_hitFraction <= 0.0f) return m_closestHitFraction;
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        m_closestHitFraction = r.m_hitFraction;
        // Bullet delivers this point in world space despite its name, so unlike the normal it
        // needs no rotation.
        best = {s, r.m_hitFraction, FromBullet(n), FromBullet(r.m_hitPointLocal)};
        return r.m_hitFraction;
    }
};

// Gathers every object whose bounds meet the box, unfiltered; returning true keeps the broadphase
// search going.
struct BoxCollector : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*> objects;
    bool process(const btBroadphaseProxy* proxy) override {
        objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// Shared by the three sphere queries: collects candidates by bounds, expands bodies into their
// parts, tests each shape exactly, then sorts and removes duplicates.
std::vector<Collider*> Overlap(Vector3 position, float radius, int layerMask,
                               QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    btDiscreteDynamicsWorld* world = ReadyWorld(layerMask);
    // Written as a negated comparison so that NaN is refused along with negative radii; a radius
    // of 0 is allowed.
    if (!world || !(radius >= 0.0f)) return out;
    QueryFilter filter = MakeFilter(layerMask, triggers);
    BoxCollector boxes;
    btVector3 r(radius, radius, radius);
    world->getBroadphase()->aabbTest(ToBullet(position) - r, ToBullet(position) + r, boxes);
    // The broadphase only narrows the search; the shapes are tested exactly.
    std::vector<PhysicsShape*> shapes;
    for (const btCollisionObject* o : boxes.objects) {
        auto* p = static_cast<PhysicsProxy*>(o->getUserPointer());
        if (!p) continue;
        if (p->kind == PhysicsProxy::Kind::Body)
            for (PhysicsShape* s : static_cast<PhysicsBody*>(p)->parts)
                shapes.push_back(s);
        else
            shapes.push_back(static_cast<PhysicsShape*>(p));
    }
    for (PhysicsShape* s : shapes)
        if (filter.Accept(s) &&
            ShapeOverlap::TouchesSphere(s->spec, s->world.position, s->world.rotation, position, radius))
            out.push_back(s->collider);
    // Sorting by id gives the promised creation order and also puts equal pointers side by side,
    // which std::unique needs.
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->instanceId() < b->instanceId(); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

} // namespace

Vector3 Physics::gravity() {
    return PhysicsWorld::Get().gravity();
}

// Works before any simulation exists: the value is kept and applied when the world is created.
void Physics::SetGravity(Vector3 value) {
    PhysicsWorld::Get().SetGravity(value);
}

bool Physics::queriesHitTriggers() {
    return PhysicsWorld::Get().queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool value) {
    PhysicsWorld::Get().queriesHitTriggers = value;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    Vector3 dir = direction.Normalized();
    // Refuses a direction that normalises to zero and a distance that is zero, negative or NaN.
    // `hit` is left untouched whenever the result is false.
    if (dir == Vector3::zero() || !(maxDistance > 0.0f)) return false;
    btDiscreteDynamicsWorld* world = ReadyWorld(layerMask);
    if (!world) return false;
    float length = Mathf::Min(maxDistance, LongestCast);
    btVector3 from = ToBullet(origin), to = ToBullet(origin + dir * length);
    RayCollector cb(MakeFilter(layerMask, triggers));
    world->rayTest(from, to, cb);
    if (cb.found.empty()) return false;
    const Found& f = cb.found.front();
    // Fractions are relative to the length after cutting, not to maxDistance: with a length of 20,
    // a fraction of 0.25 gives a distance of 5.
    hit = MakeHit(*f.shape, origin + dir * (length * f.fraction), f.normal, length * f.fraction);
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    Vector3 dir = direction.Normalized();
    if (dir == Vector3::zero() || !(maxDistance > 0.0f)) return out;
    btDiscreteDynamicsWorld* world = ReadyWorld(layerMask);
    if (!world) return out;
    float length = Mathf::Min(maxDistance, LongestCast);
    RayCollector cb(MakeFilter(layerMask, triggers));
    cb.all = true;
    world->rayTest(ToBullet(origin), ToBullet(origin + dir * length), cb);
    // Bullet reports hits in no useful order, so they are sorted by distance; the id settles ties,
    // keeping the result repeatable.
    std::sort(cb.found.begin(), cb.found.end(), [](const Found& a, const Found& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction
                                        : a.shape->collider->instanceId() < b.shape->collider->instanceId();
    });
    for (const Found& f : cb.found)
        out.push_back(MakeHit(*f.shape, origin + dir * (length * f.fraction), f.normal, length * f.fraction));
    return out;
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers) {
    Vector3 dir = direction.Normalized();
    // Unlike the overlap queries, a sweep needs a radius above zero.
    if (dir == Vector3::zero() || !(maxDistance > 0.0f) || !(radius > 0.0f)) return false;
    btDiscreteDynamicsWorld* world = ReadyWorld(layerMask);
    if (!world) return false;
    float length = Mathf::Min(maxDistance, LongestCast);
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), ToBullet(origin));
    btTransform to(btQuaternion::getIdentity(), ToBullet(origin + dir * length));
    SweepCollector cb(MakeFilter(layerMask, triggers));
    world->convexSweepTest(&sphere, from, to, cb, 0.0f);
    if (!cb.best.shape) return false;
    // The distance is how far the sphere's centre travels, not how far away the contact is: a
    // sphere of radius 0.5 sent straight at a wall 10 away gives 9.5.
    hit = MakeHit(*cb.best.shape, cb.best.point, cb.best.normal, length * cb.best.fraction);
    return true;
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    return Overlap(position, radius, layerMask, triggers);
}

int Physics::OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results,
                                   int layerMask, QueryTriggerInteraction triggers) {
    std::vector<Collider*> all = Overlap(position, radius, layerMask, triggers);
    // With five colliders found and room for three, the first three are copied and 3 is returned;
    // with room to spare, the remaining slots keep their old contents.
    size_t n = std::min(all.size(), results.size());
    std::copy_n(all.begin(), n, results.begin());
    return static_cast<int>(n);
}

bool Physics::CheckSphere(Vector3 position, float radius, int layerMask, QueryTriggerInteraction triggers) {
    return !Overlap(position, radius, layerMask, triggers).empty();
}

bool Physics::autoSyncTransforms() {
    return PhysicsWorld::Get().autoSyncTransforms;
}

// When off, queries skip the scene sync, but ForQuery still refreshes bounds left stale by a
// physics step.
void Physics::SetAutoSyncTransforms(bool value) {
    PhysicsWorld::Get().autoSyncTransforms = value;
}

// Does nothing until the simulation exists. With automatic syncing off, call it after moving
// objects and before querying them.
void Physics::SyncTransforms() {
    PhysicsWorld::Get().Sync();
}

} // namespace engine

ENGINE_REFLECT_ENUM(engine::QueryTriggerInteraction);
