#pragma once

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Value.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;
class Transform;
class Collider;
struct Collision;
class Camera;
class Routine;

/// Handle of a running timed routine; 0 is none.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

/// A behaviour attached to a scene object. The engine calls the hooks at the moments of the life
/// cycle (creation, enable, start, frame, after-update, physics step, triggers, disable, destroy).
/// Overrides of the per-frame hooks must be public so the engine sees that a type has them.
class Component : public Object {
public:
    ~Component() override;

    SceneObject& sceneObject() const { return *_object; }
    Transform& transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return _enabled; }
    /// Enabling runs the enable hook (and start before the next frame step) while the object is active.
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    /// Registered type name, or the C++ name for unregistered types.
    std::string TypeName() const;
    const TypeInfo* typeInfo() const { return _type; }
    /// True once destruction was asked for (the component no longer hears anything).
    bool IsDestroying() const { return _destroying; }

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    /// Starts a timed routine: it runs at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    /// Calls this component's operation `operation` after `delay` scaled seconds.
    void Invoke(const std::string& operation, float delay);
    void InvokeRepeating(const std::string& operation, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(const std::string& operation);
    bool IsInvoking(const std::string& operation) const;
    /// Calls a registered operation of this component by name; false (logged) when it has none.
    bool CallOperation(const std::string& operation, const Value& arg = {});

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnAfterUpdate() {}
    virtual void OnPhysicsStep() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnAnimatorIK(int /*layer*/) {}
    virtual void OnAnimatorMove() {}
    virtual void OnBeforeCameraDraw(Camera&) {}
    virtual void OnAfterCameraDraw(Camera&) {}

private:
    friend class World;
    friend class SceneObject;
    SceneObject* _object = nullptr;
    const TypeInfo* _type = nullptr;
    uint32_t _hooks = 0;
    bool _enabled = true;
    bool _created = false;
    bool _started = false;
    bool _enabledCalled = false; // the enable hook ran and the disable hook has not yet
    bool _destroying = false;
    bool _removed = false;
};

/// The per-frame hooks type T overrides (deduced from the type of &T::Hook).
template <class T> constexpr uint32_t HooksOf() {
    uint32_t h = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>) h |= HookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnAfterUpdate), void (Component::*)()>) h |= HookAfterUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>) h |= HookPhysicsStep;
    if constexpr (!std::is_same_v<decltype(&T::OnAnimatorMove), void (Component::*)()>) h |= 1u << 3;
    return h;
}
constexpr uint32_t HookAnimatorMove = 1u << 3;

} // namespace engine
