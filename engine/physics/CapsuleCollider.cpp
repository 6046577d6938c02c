/*
 * Scales a capsule so that it stays a true capsule under uneven scale, and warns on enable about
 * an unusable axis.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"

namespace engine {

Collider::Shape CapsuleCollider::DescribeShape(Vector3 scale) const {
    Shape s;
    s.kind = Shape::Kind::Capsule;
    s.direction = direction >= 0 && direction <= 2 ? direction : 1;
    s.center = Vector3::Scale(center, scale);
    // The two axes across the capsule, found by wrapping: direction 1 gives 2 and 0. The larger
    // scale sets the radius.
    float a = Mathf::Abs(scale[(s.direction + 1) % 3]), b = Mathf::Abs(scale[(s.direction + 2) % 3]);
    s.radius = Mathf::Abs(radius) * Mathf::Max(a, b);
    // Radius 0.5 and height 2 at scale (3, 1, 1) give radius 1.5 and height 3, a plain sphere.
    s.height = Mathf::Max(Mathf::Abs(height) * Mathf::Abs(scale[s.direction]), 2.0f * s.radius);
    return s;
}

void CapsuleCollider::OnEnable() {
    // The field keeps its bad value; DescribeShape substitutes 1 on each call.
    if (direction < 0 || direction > 2)
        Log::Warningf("CapsuleCollider on \"{}\": direction {} is not 0, 1 or 2; using 1 (y)",
                      sceneObject().name(), direction);
    Collider::OnEnable();
}

} // namespace engine

ENGINE_REFLECT(engine::CapsuleCollider) {
    type.Base<engine::Collider>();
    type.Field("center", &engine::CapsuleCollider::center);
    type.Field("radius", &engine::CapsuleCollider::radius);
    type.Field("height", &engine::CapsuleCollider::height);
    type.Field("direction", &engine::CapsuleCollider::direction);
}
