#pragma once

#include "engine/scene/SceneObject.h"

namespace CommonUI {

/// Depth-first search below an object for a component, kept in a caller-held handle.
class ObjectFinder {
public:
    /// Does nothing while `component` holds a live value. Otherwise walks the children of `obj` in
    /// order (not `obj` itself): a child carrying a T ends the walk with it; a child without one is
    /// searched the same way and the walk goes on, so a later sibling carrying a T replaces a deeper
    /// find.
    template <class T>
    static void FindComponentInChildren(engine::Ref<T>& component, const engine::Transform& obj) {
        if (component) return;
        for (engine::Transform* child : obj.children()) {
            if (T* found = child->sceneObject().GetComponent<T>()) {
                component = found;
                return;
            }
            FindComponentInChildren(component, *child);
        }
    }
    template <class T>
    static void FindComponentInChildren(engine::Ref<T>& component, const engine::SceneObject& obj) {
        FindComponentInChildren(component, obj.transform());
    }
};

} // namespace CommonUI
