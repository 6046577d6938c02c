#pragma once

#include "engine/animation/RigMesh.h"

namespace engine {

class SceneObject;
class Transform;

/// Dresses rig bones with their meshes. The mesh component is found by its registered name, so rigs
/// build (and animate) in programs without the renderer; there the meshes are only recorded.
class RigVisuals {
public:
    /// Adds the mesh object under `bone`; null when no mesh component exists (or on error).
    static SceneObject* Add(Transform& bone, const RigMesh& mesh);
};

} // namespace engine
