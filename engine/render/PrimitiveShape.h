#pragma once

#include "engine/core/EnumNames.h"

namespace engine {

/// The procedural meshes a MeshRenderer draws. Unit sized, centred on the object's origin, scaled
/// by its transform:
///   Box       1 x 1 x 1
///   Sphere    diameter 1
///   Capsule   diameter 1, height 2 along y
///   Cylinder  diameter 1, height 2 along y
///   Plane     10 x 10 on xz, facing +y (one-sided, as ground planes are)
///   Cone      base diameter 1 at y = -0.5, tip at y = +0.5
///   Ring      a torus lying on xz: outer diameter 1, tube diameter 0.1
ENGINE_ENUM(PrimitiveShape, Box, Sphere, Capsule, Cylinder, Plane, Cone, Ring);

constexpr int PrimitiveShapeCount = 7;

} // namespace engine
