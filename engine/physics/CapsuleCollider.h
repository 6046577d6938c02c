#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A capsule around `center` (object space) along the object's axis `direction` (0 x, 1 y, 2 z);
/// `height` is end to end and never less than the diameter.
class CapsuleCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    Shape DescribeShape(Vector3 scale) const override;
    void OnEnable() override;
};

} // namespace engine
