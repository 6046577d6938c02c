#pragma once

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/render/PrimitiveShape.h"

#include <string>
#include <vector>

namespace engine {

/// The simple meshes one bone wears: one mesh object whose first piece is its main shape and whose
/// other pieces ride along, each coloured by a material slot.
struct RigMesh {
    struct Piece {
        PrimitiveShape shape = PrimitiveShape::Box;
        Vector3 center; // in the bone's space
        Quaternion rotation;
        Vector3 size; // full extents (a capsule: diameter, height, diameter)
        int slot = 0;
    };
    std::string bone; // the bone object's name
    std::string name; // the mesh object's name
    std::vector<Color> materials;
    std::vector<Piece> pieces;
};

} // namespace engine
