/*
 * Ties a collider's lifetime to the physics world and computes its world bounds. Enabling adds it
 * and disabling removes it, while the destructor covers the case where the world's state is still
 * attached. Bounds are worked out from the current transform on each call, using the shape the
 * subclass describes.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsBullet.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// The derived part is already gone here, so the removal must not call DescribeShape on this
// object.
Collider::~Collider() {
    // Normally gone at disable; this covers components torn down without their hooks.
    if (_state) PhysicsWorld::Get().RemoveCollider(*this, true);
}

void Collider::OnEnable() {
    PhysicsWorld::Get().AddCollider(*this);
}

void Collider::OnDisable() {
    // The flag separates destruction, of the component or its whole object, from a plain disable,
    // whose trigger exits are still delivered.
    PhysicsWorld::Get().RemoveCollider(*this, IsDestroying() || sceneObject().IsDestroying());
}

Rigidbody* Collider::attachedRigidbody() const {
    return PhysicsWorld::Get().BodyAbove(transform());
}

Bounds Collider::bounds() const {
    if (!_state) return Bounds(transform().position(), Vector3());
    Vector3 scale;
    PhysicsPose pose = PhysicsWorld::WorldPose(transform(), &scale);
    Shape s = DescribeShape(scale);
    Vector3 centre = pose.position + pose.rotation * s.center;
    auto abs = [](Vector3 v) { return Vector3(Mathf::Abs(v.x), Mathf::Abs(v.y), Mathf::Abs(v.z)); };
    Vector3 extents;
    switch (s.kind) {
    case Shape::Kind::Box:
        // Sums what each rotated half axis reaches along the world axes: half extents of 1 turned
        // 45 degrees about z reach about 0.71 + 0.71 = 1.41 in x.
        extents = abs(pose.rotation * Vector3(s.halfExtents.x, 0, 0)) +
                  abs(pose.rotation * Vector3(0, s.halfExtents.y, 0)) +
                  abs(pose.rotation * Vector3(0, 0, s.halfExtents.z));
        break;
    case Shape::Kind::Sphere:
        extents = Vector3(s.radius, s.radius, s.radius);
        break;
    case Shape::Kind::Capsule: {
        Vector3 axis;
        // Distance from the centre to a cap's centre, not negative because height is at least
        // twice the radius. Height 2 and radius 0.5 give 0.5, and adding the radius gives 1 along
        // the axis.
        axis[s.direction] = s.height * 0.5f - s.radius;
        extents = abs(pose.rotation * axis) + Vector3(s.radius, s.radius, s.radius);
        break;
    }
    }
    Bounds b;
    b.center = centre;
    b.extents = extents;
    return b;
}

} // namespace engine

ENGINE_REFLECT(engine::PhysicsMaterial) {
    type.Field("friction", &engine::PhysicsMaterial::friction);
    type.Field("bounciness", &engine::PhysicsMaterial::bounciness);
}

ENGINE_REFLECT(engine::Collider) {
    type.Field("isTrigger", &engine::Collider::isTrigger);
    type.Field("material", &engine::Collider::material);
}
