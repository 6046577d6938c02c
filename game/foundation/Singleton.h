#pragma once

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/foundation/TypeNames.h"

#include <typeinfo>

namespace CommonUI {

/// Base of a component class T with one process-wide instance: Instance() returns the live one,
/// else the first active T in the loaded scenes, else a new object named after T carrying a new T.
/// A T created while another live instance exists removes itself at creation. A derived OnCreate
/// calls Singleton<T>::OnCreate() first and stops when IsDestroying() is then true.
template <class T> class Singleton : public engine::Component {
public:
    static T* Instance() {
        if (Live(_instance.Get())) return _instance.Get();
        _instance = engine::FindObjectOfType<T>();
        if (!Live(_instance.Get())) {
            engine::SceneObject* object = engine::SceneObject::Create(TypeNames::Short(typeid(T)));
            // The new T's own creation already claims the instance; this keeps the one just added.
            _instance = object->AddComponent<T>();
        }
        return _instance.Get();
    }

    void OnCreate() override {
        T* instance = Instance();
        if (instance != static_cast<T*>(this)) {
            // Destroyed at once for every purpose (no more hooks, not found, not the instance); the
            // memory goes at the end of the frame.
            engine::Destroy(this);
        }
    }

private:
    /// A destroyed instance, or one on its way out, counts as absent.
    static bool Live(T* t) { return t && !t->IsDestroying(); }

    static inline engine::Ref<T> _instance;
};

} // namespace CommonUI
