#pragma once

#include "engine/scene/SceneObject.h"

#include <vector>

namespace Vantoro {

/// Components of type T on `root` and below it, in tree order, skipping every subtree whose object is
/// switched off. Unlike the engine's active-only search this also answers while `root` is being
/// brought to life, when its components are created before its children are activated.
template <class T> void CollectActiveComponentsBelow(const engine::SceneObject& root, std::vector<T*>& out) {
    for (T* c : root.GetComponents<T>())
        out.push_back(c);
    for (engine::Transform* child : root.transform().children())
        if (child->sceneObject().IsActiveSelf() && !child->sceneObject().IsDestroying())
            CollectActiveComponentsBelow(child->sceneObject(), out);
}

template <class T> std::vector<T*> ActiveComponentsBelow(const engine::SceneObject& root) {
    std::vector<T*> out;
    CollectActiveComponentsBelow(root, out);
    return out;
}

/// The first of ActiveComponentsBelow, or null.
template <class T> T* FirstActiveComponentBelow(const engine::SceneObject& root) {
    if (T* own = root.GetComponent<T>()) return own;
    for (engine::Transform* child : root.transform().children()) {
        const engine::SceneObject& o = child->sceneObject();
        if (!o.IsActiveSelf() || o.IsDestroying()) continue;
        if (T* found = FirstActiveComponentBelow<T>(o)) return found;
    }
    return nullptr;
}

} // namespace Vantoro
