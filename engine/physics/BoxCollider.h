#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A box around `center` (object space) of `size`, scaled and turned with its transform.
class BoxCollider : public Collider {
public:
    Vector3 center;
    Vector3 size = Vector3::one();

    Shape DescribeShape(Vector3 scale) const override;
};

} // namespace engine
