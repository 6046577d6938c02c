/*
 * Describes a box shape by applying the object's scale to the centre and size, and exposes both
 * fields to reflection.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/scene/Reflect.h"

namespace engine {

Collider::Shape BoxCollider::DescribeShape(Vector3 scale) const {
    Shape s;
    s.kind = Shape::Kind::Box;
    s.center = Vector3::Scale(center, scale);
    Vector3 full = Vector3::Scale(size, scale);
    // A mirrored axis must not give a negative extent: size 2 at scale -3 yields 3. The centre
    // keeps its sign.
    s.halfExtents = {Mathf::Abs(full.x) * 0.5f, Mathf::Abs(full.y) * 0.5f, Mathf::Abs(full.z) * 0.5f};
    return s;
}

} // namespace engine

ENGINE_REFLECT(engine::BoxCollider) {
    type.Base<engine::Collider>();
    type.Field("center", &engine::BoxCollider::center);
    type.Field("size", &engine::BoxCollider::size);
}
