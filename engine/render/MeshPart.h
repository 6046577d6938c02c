#pragma once

#include "engine/core/Quaternion.h"
#include "engine/render/PrimitiveShape.h"

namespace engine {

/// An extra primitive drawn by a MeshRenderer beside its main shape, placed in the renderer's local
/// space and coloured by material slot `slot` (a head on a body, a stripe on a shirt).
struct MeshPart {
    PrimitiveShape shape = PrimitiveShape::Sphere;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
    int slot = 1;
};

} // namespace engine
