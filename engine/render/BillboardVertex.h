#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

namespace engine {

/// A corner of a camera-facing quad (particles, lines). `round` is 1 for soft round dots, 0 for
/// plain strips; uv runs 0..1 across the quad.
struct BillboardVertex {
    Vector3 position;
    float u = 0, v = 0, round = 0;
    Color color;
};

} // namespace engine
