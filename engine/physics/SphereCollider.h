#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A sphere around `center` (object space); its radius grows with the largest axis of the scale.
class SphereCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;

    Shape DescribeShape(Vector3 scale) const override;
};

} // namespace engine
