#pragma once

// Engine-internal: the physics world together with the Bullet library it drives, and the
// conversions between the engine's vectors and Bullet's. Only engine/physics sources include it.

#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

inline btVector3 ToBullet(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBullet(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline btTransform ToBullet(const PhysicsPose& p) {
    return btTransform(ToBullet(p.rotation), ToBullet(p.position));
}
inline Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBullet(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

/// The pair filter of the physics world: which broadphase pairs are worth a test.
struct PhysicsWorld::Filter : btOverlapFilterCallback {
    const LayerCollisionMatrix* matrix = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

} // namespace engine
