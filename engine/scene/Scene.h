#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

/// A loaded (or loading) scene: its name, build index and root objects in order.
class Scene {
public:
    const std::string& name() const { return _name; }
    const std::string& path() const { return _path; }
    int buildIndex() const { return _buildIndex; }
    bool IsLoaded() const { return _loaded; }
    uint64_t handle() const { return _handle; }
    bool IsValid() const { return _loaded; }
    const std::vector<SceneObject*>& rootObjects() const { return _roots; }
    int rootCount() const { return static_cast<int>(_roots.size()); }

    // Engine internals (the scene manager and the world keep these).
    std::string _name, _path;
    int _buildIndex = -1;
    bool _loaded = false;
    bool _persistent = false;
    uint64_t _handle = 0;
    std::vector<SceneObject*> _roots;
};

} // namespace engine
