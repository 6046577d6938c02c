/*
 * Collects load errors with their location and defers object references until the objects exist.
 * Readers keep file, objectPath and field current, and Error and AddRef copy them into what they
 * record. ResolveAll then runs once the ids are filled in, while the scopes are still alive.
 */
#include "engine/scene/LoadContext.h"

#include "engine/scene/SceneObject.h"

#include <fmt/format.h>

namespace engine {

std::string LoadError::ToString() const {
    // Empty parts are left out, for example "a.json: field 'speed': not a number" when no object
    // is known.
    std::string s = file;
    if (!objectPath.empty()) s += fmt::format(": object '{}'", objectPath);
    if (!field.empty()) s += fmt::format(": field '{}'", field);
    return s + ": " + message;
}

void LoadContext::Error(const std::string& message) {
    ++unrepeatable;
    if (errors) errors->push_back({file, objectPath, field, message});
}

void LoadContext::AddRef(int id, std::string path, std::string componentType,
                         std::function<bool(SceneObject*, const std::string&, std::string&)> assign) {
    // Counted even when refused; Error then counts again, which is harmless as only a change
    // matters.
    ++unrepeatable;
    if (!allowObjectRefs || !pending || !scope) {
        Error("object references are not allowed here");
        return;
    }
    // The location is copied because the context will have moved on by the time the reference is
    // resolved.
    pending->push_back(
        {scope, id, std::move(path), std::move(componentType), std::move(assign), file, objectPath, field});
}

void LoadContext::ResolveAll(std::vector<PendingRef>& pending, std::vector<LoadError>& errors) {
    for (auto& p : pending) {
        auto it = p.scope->ids.find(p.id);
        std::string err;
        if (it == p.scope->ids.end()) {
            errors.push_back(
                {p.file, p.objectPath, p.field, fmt::format("reference to unknown object id {}", p.id)});
            continue;
        }
        SceneObject* target = it->second;
        // An empty path means the object with that id itself; otherwise the path is looked up from
        // it.
        if (!p.path.empty()) {
            Transform* t = target->transform().Find(p.path);
            if (!t) {
                errors.push_back({p.file, p.objectPath, p.field,
                                  fmt::format("object id {} has no child \"{}\"", p.id, p.path)});
                continue;
            }
            target = &t->sceneObject();
        }
        // assign may still refuse the target, and its reason is reported at the place that held
        // the reference.
        if (!p.assign(target, p.componentType, err)) errors.push_back({p.file, p.objectPath, p.field, err});
    }
    pending.clear();
}

} // namespace engine
