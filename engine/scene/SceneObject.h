#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <array>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace engine {

class Scene;

/// A thing in a scene: name, tag, layer, active flag, a transform and an ordered list of components.
class SceneObject final : public Object {
public:
    /// Creates an active root object in the active scene (or `scene`).
    static SceneObject* Create(std::string name = "Object", Scene* scene = nullptr);
    /// Names from the root down, joined by "/" ("Canvas/Menu/Play"), for messages.
    std::string Path() const;

    Transform& transform() const { return *_transform; }
    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int layer() const { return _layer; }
    void SetLayer(int layer) {
        layer = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
        if (layer != _layer) ++s_layerChanges;
        _layer = layer;
    }
    /// Counts layer changes of any object: unchanged means every object is on the layer it was.
    static uint64_t LayerChanges() { return s_layerChanges; }
    bool IsActiveSelf() const { return _activeSelf; }
    bool IsActiveInHierarchy() const { return _activeInHierarchy; }
    /// Activation runs creation/enable hooks of the object and its children; deactivation runs the
    /// disable hooks and ends their routines.
    void SetActive(bool active);
    Scene* scene() const { return _scene; }
    bool IsDestroying() const { return _destroying; }

    template <class T> T* AddComponent();
    /// Adds a registered component type; null when it is not a component type.
    Component* AddComponent(const TypeInfo& type);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    Component* GetComponent(const std::string& typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    /// Calls the named operation on every component that has it. Returns how many were called.
    int SendMessage(const std::string& operation, const Value& arg = {});

private:
    friend class World;
    friend class Transform;
    SceneObject();
    Component* Attach(std::unique_ptr<Component> c, const TypeInfo* type, uint32_t hooks);

    std::vector<std::unique_ptr<Component>> _components;
    // Answers of GetComponent<T>, good while the list is unchanged (a removal flags the component
    // first, and flagged ones are checked on the way out). Game code asks the same few every frame.
    struct Lookup {
        const void* key = nullptr;
        Component* component = nullptr;
        void* answer = nullptr;
        uint32_t version = 0;
    };
    mutable std::array<Lookup, 4> _lookups{};
    mutable uint8_t _lookupNext = 0;
    uint32_t _componentsVersion = 1; // bumped whenever _components gains or loses an entry
    Transform* _transform = nullptr;
    Scene* _scene = nullptr;
    std::string _tag = "Untagged";
    int _layer = 0;
    static inline uint64_t s_layerChanges = 0; // only ever compared for equality: never reset
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroying = false;
    bool _removed = false;
    bool _live = false; // created in the world (hooks may run)
};

template <class T> T* SceneObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(Attach(std::make_unique<T>(), TypeRegistry::Find<T>(), HooksOf<T>()));
}

namespace detail {
template <class T> inline constexpr char LookupKey = 0;
}

template <class T> T* SceneObject::GetComponent() const {
    const void* key = &detail::LookupKey<T>;
    for (const Lookup& l : _lookups)
        if (l.key == key && l.version == _componentsVersion) {
            if (!l.component) return nullptr;
            if (!l.component->IsRemoved()) return static_cast<T*>(l.answer);
            break;
        }
    Component* found = nullptr;
    T* answer = nullptr;
    for (const auto& c : _components)
        if (!c->IsRemoved())
            if (auto p = dynamic_cast<T*>(c.get())) {
                found = c.get();
                answer = p;
                break;
            }
    Lookup* slot = nullptr;
    for (Lookup& l : _lookups)
        if (l.key == key) slot = &l;
    if (!slot) {
        slot = &_lookups[_lookupNext];
        _lookupNext = static_cast<uint8_t>((_lookupNext + 1) % _lookups.size());
    }
    *slot = {key, found, answer, _componentsVersion};
    return answer;
}

template <class T> std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components)
        if (!c->IsRemoved())
            if (auto p = dynamic_cast<T*>(c.get())) out.push_back(p);
    return out;
}

template <class T> T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (auto p = GetComponent<T>()) return p;
    for (Transform* child : _transform->children())
        if (auto p = child->sceneObject().GetComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !_activeInHierarchy) return out;
    for (auto p : GetComponents<T>())
        out.push_back(p);
    for (Transform* child : _transform->children())
        for (auto p : child->sceneObject().GetComponentsInChildren<T>(includeInactive))
            out.push_back(p);
    return out;
}

template <class T> T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = _transform; t; t = t->parent()) {
        const SceneObject& o = t->sceneObject();
        if (!includeInactive && !o._activeInHierarchy) continue;
        if (auto p = o.GetComponent<T>()) return p;
    }
    return nullptr;
}

template <class T> T* Component::GetComponent() const {
    return _object->GetComponent<T>();
}
template <class T> std::vector<T*> Component::GetComponents() const {
    return _object->GetComponents<T>();
}
template <class T> T* Component::GetComponentInChildren(bool inc) const {
    return _object->GetComponentInChildren<T>(inc);
}
template <class T> T* Component::GetComponentInParent(bool inc) const {
    return _object->GetComponentInParent<T>(inc);
}

} // namespace engine
