#pragma once

#include "engine/core/Object.h"

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class SceneObject;

/// A problem in a data file: which file, which object (path from its root), which field.
struct LoadError {
    std::string file, objectPath, field, message;
    std::string ToString() const;
};

/// State while reading a scene, template or data asset: where we are (for errors) and the
/// references still to resolve once every object of the file exists.
class LoadContext {
public:
    struct Scope {
        std::map<int, SceneObject*> ids;
    };
    struct PendingRef {
        Scope* scope;
        int id;
        std::string path, componentType;
        std::function<bool(SceneObject*, const std::string& componentType, std::string& error)> assign;
        std::string file, objectPath, field;
    };

    std::string file;
    std::string objectPath;
    std::string field;
    std::vector<LoadError>* errors = nullptr;
    Scope* scope = nullptr;
    std::vector<PendingRef>* pending = nullptr;
    bool allowObjectRefs = true;
    int templateDepth = 0;

    void Error(const std::string& message);
    bool HasErrors() const { return errors && !errors->empty(); }
    void AddRef(int id, std::string path, std::string componentType,
                std::function<bool(SceneObject*, const std::string&, std::string&)> assign);

    /// Resolves every pending reference; dangling ones become errors.
    static void ResolveAll(std::vector<PendingRef>& pending, std::vector<LoadError>& errors);
};

/// Maps originals to copies while an object tree is instantiated, so references inside the copy
/// point into the copy.
class CloneContext {
public:
    std::unordered_map<const Object*, Object*> map;
    template <class T> T* Remap(T* p) const {
        if (!p) return nullptr;
        auto it = map.find(static_cast<const Object*>(p));
        return it == map.end() ? p : static_cast<T*>(it->second);
    }
};

} // namespace engine
