/*
 * Scales an object-space sphere into the shape its collider describes, and registers its fields
 * for reflection.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/scene/Reflect.h"

namespace engine {

Collider::Shape SphereCollider::DescribeShape(Vector3 scale) const {
    Shape s;
    s.kind = Shape::Kind::Sphere;
    s.center = Vector3::Scale(center, scale);
    // Absolute values keep mirrored scales positive: scale (1, -3, 2) gives k = 3, so radius 0.5
    // becomes 1.5.
    float k = Mathf::Max(Mathf::Abs(scale.x), Mathf::Max(Mathf::Abs(scale.y), Mathf::Abs(scale.z)));
    s.radius = Mathf::Abs(radius) * k;
    return s;
}

} // namespace engine

ENGINE_REFLECT(engine::SphereCollider) {
    type.Base<engine::Collider>();
    type.Field("center", &engine::SphereCollider::center);
    type.Field("radius", &engine::SphereCollider::radius);
}
