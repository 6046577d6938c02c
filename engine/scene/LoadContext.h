#pragma once

#include "engine/core/Object.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class SceneObject;

/// Lists already read from one parsed document, by the JSON node they came from: building the same
/// scene or template again copies them instead of reading them anew (a stadium's crowd is thousands
/// of mesh parts). Belongs to its document, whose nodes stay put while it lives.
class FieldMemo {
public:
    template <class F> const F* Find(const void* node) const {
        const auto it = _values.find(node);
        return it != _values.end() && it->second.type == typeid(F)
                   ? static_cast<const F*>(it->second.value.get())
                   : nullptr;
    }
    template <class F> void Store(const void* node, const F& value) {
        _values.insert_or_assign(node, Entry{typeid(F), std::make_shared<const F>(value)});
    }
    void Clear() { _values.clear(); }

private:
    struct Entry {
        std::type_index type;
        std::shared_ptr<const void> value;
    };
    std::unordered_map<const void*, Entry> _values;
};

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
    /// Where lists read from this document are kept for the next build of it; null: none kept.
    FieldMemo* memo = nullptr;
    /// Counts what makes a read more than its JSON text: errors, references still to resolve, assets
    /// and other shared things. A list whose read left it unchanged may be copied next time.
    int unrepeatable = 0;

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
