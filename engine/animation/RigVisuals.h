#pragma once

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"

#include <string>
#include <vector>

namespace engine {

class SceneObject;
class Transform;

/// One simple mesh fixed to a bone: a primitive shape of a size, placed in the bone's space.
struct RigPart {
    std::string bone;  // the bone object's name
    std::string name;  // the mesh object's name
    std::string shape; // "Box", "Sphere", "Capsule", "Cylinder", ...
    Vector3 center;
    Quaternion rotation;
    Vector3 size; // full extents (a capsule: diameter, height, diameter)
    std::vector<Color> materials;
};

/// Dresses rig bones with their meshes. The mesh component is found by its registered name, so rigs
/// build (and animate) in programs without the renderer; there the parts are only recorded.
class RigVisuals {
public:
    /// True when a mesh component type is registered.
    static bool Available();
    /// Adds the part's mesh object under `bone`; null when no mesh component exists (or on error).
    static SceneObject* Add(Transform& bone, const RigPart& part);
};

} // namespace engine
