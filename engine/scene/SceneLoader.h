#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Result.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/Template.h"

#include <string>
#include <vector>

namespace engine {

class Scene;
class SceneObject;
class Transform;

/// Builds objects from scene and template files. Objects come out not yet live; a file with any
/// error builds nothing at all.
class SceneLoader {
public:
    /// Every error a file can have, found in one pass.
    using Errors = std::vector<LoadError>;
    /// The roots of the scene file at `path` (absolute), built into `scene`, or its errors.
    static Result<std::vector<SceneObject*>, Errors> BuildScene(const std::string& path, Scene* scene);
    /// One instance of a template, built into `scene`, or its errors.
    static Result<SceneObject*, Errors> BuildTemplate(const Template& t, Scene* scene);
};

/// A live copy of a template, placed under `parent` (or at the root of the active scene).
SceneObject* Instantiate(const Template& t, Transform* parent = nullptr);
SceneObject* Instantiate(const Template& t, Vector3 position, Quaternion rotation,
                         Transform* parent = nullptr);
/// A live deep copy of an object tree; references inside the tree point into the copy.
SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);
SceneObject* Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                         Transform* parent = nullptr);

} // namespace engine
