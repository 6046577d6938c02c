#pragma once

#include "engine/animation/RigMesh.h"

namespace engine {

class SceneObject;
class Transform;

/// Dresses rig bones with their meshes.
class RigVisuals {
public:
    /// Adds a child of `bone` named after the mesh, whose MeshRenderer draws the main piece and
    /// carries the others as parts; null for a mesh without pieces.
    static SceneObject* Add(Transform& bone, const RigMesh& mesh);
};

} // namespace engine
