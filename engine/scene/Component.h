#pragma once

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Value.h"

#include <cstdint>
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

/// Where a component stands in its life cycle. One function of the world moves a component from
/// state to state and is the only caller of the five life-cycle hooks.
///
///   Built --OnCreate--> Created --OnEnable--> Enabled --OnStart--> Started
///                          ^                     |                   |  ^
///                          +------OnDisable------+         OnDisable |  | OnEnable
///                                                                    v  |
///                                                                  Disabled
///   any of them --Destroy--> Destroying --OnDisable (if enabled), OnDestroy (if created)--> Removed
enum class LifeState : uint8_t {
    Built,      // attached; its object was never active, so no hook has run
    Created,    // OnCreate ran; not enabled now and never started
    Enabled,    // OnEnable ran; OnStart is due before the next physics step or frame step
    Started,    // OnStart ran and it is enabled: it hears the per-frame and physics hooks
    Disabled,   // started once, disabled now (OnDisable ran); enabling it again skips OnStart
    Destroying, // destruction asked for: it hears nothing more; its hooks run at removal
    Removed,    // OnDisable and OnDestroy ran; the memory goes at the end of the frame
};

/// A behaviour attached to a scene object.
///
/// The contract, which every part of the game relies on:
/// - A component's hooks run only while its object is active in the hierarchy, except the removal
///   hooks. The world keeps creation order: components in the order they were added, parents
///   before their children.
/// - OnCreate: once, the first time its object is active (scene load, instantiation, or the first
///   activation of an object built inactive), even when the component is disabled.
/// - OnEnable: right after OnCreate when enabled, and whenever it becomes enabled while its object
///   is active (SetEnabled(true), or its object activated).
/// - OnStart: once, before its first physics step or frame step, only while enabled. Pending starts
///   run before the frame's physics steps and again before the per-frame hooks.
/// - OnUpdate, OnAfterUpdate, OnPhysicsStep: every frame (after-update after the routines and
///   animators) and every fixed step, only once started and while enabled.
/// - OnDisable: when disabled, when its object is deactivated, and before OnDestroy.
/// - OnDestroy: once, when it is removed (end of the frame of Destroy, after a delay, or at once
///   with DestroyImmediate), if OnCreate ran. Children go with their parent, the parent's hooks
///   first. From Destroy on it hears no hook but these two, and every Ref to it tests false once
///   it is removed.
/// - Routines end when it is destroyed or its object deactivated, not when it is disabled.
/// - An exception thrown by a hook is caught, logged with the object's path and the hook's name,
///   and the frame goes on.
/// Overrides of the per-frame hooks must be public so the engine sees that a type has them.
class Component : public Object {
public:
    ~Component() override;

    SceneObject& sceneObject() const { return *_object; }
    Transform& transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool IsEnabled() const { return _enabled; }
    /// Enabling runs the enable hook (and start before the next frame step) while the object is active.
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    /// Registered type name, or the C++ name for unregistered types.
    std::string TypeName() const;
    const TypeInfo* typeInfo() const { return _type; }
    /// True once destruction was asked for (the component no longer hears anything).
    bool IsDestroying() const { return _state >= LifeState::Destroying; }
    LifeState lifeState() const { return _state; }
    /// Whether a contact hook (HookTriggerEnter...) of this component can do anything: false only
    /// when its type is known to keep the empty one.
    bool HasContactHook(uint32_t hook) const { return !(_hooks & HookContacts) || (_hooks & hook); }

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
    bool _enabled = true; // the authored flag; whether OnEnable is in force is the state's business
    LifeState _state = LifeState::Built;
    // How far its hooks got: the same as the state, except while destroying, when it keeps the
    // state it had and then what its removal ran.
    LifeState _progress = LifeState::Built;
    bool IsEnableHeld() const { return _progress == LifeState::Enabled || _progress == LifeState::Started; }
    bool IsCreated() const { return _progress != LifeState::Built; }
};

/// The per-frame hooks type T overrides (deduced from the type of &T::Hook).
template <class T> constexpr uint32_t HooksOf() {
    uint32_t h = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>) h |= HookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnAfterUpdate), void (Component::*)()>) h |= HookAfterUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>) h |= HookPhysicsStep;
    if constexpr (!std::is_same_v<decltype(&T::OnAnimatorMove), void (Component::*)()>) h |= 1u << 3;
    if constexpr (requires { &T::OnAnimatorIK; }) {
        if constexpr (!std::is_same_v<decltype(&T::OnAnimatorIK), void (Component::*)(int)>)
            h |= HookAnimatorIK;
    } else {
        h |= HookAnimatorIK;
    }
    // Contact hooks may be overridden in private: one that cannot be seen counts as overridden.
    h |= HookContacts;
    if constexpr (requires { &T::OnTriggerEnter; }) {
        if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)>)
            h |= HookTriggerEnter;
    } else {
        h |= HookTriggerEnter;
    }
    if constexpr (requires { &T::OnTriggerStay; }) {
        if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)>)
            h |= HookTriggerStay;
    } else {
        h |= HookTriggerStay;
    }
    if constexpr (requires { &T::OnTriggerExit; }) {
        if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider&)>)
            h |= HookTriggerExit;
    } else {
        h |= HookTriggerExit;
    }
    if constexpr (requires { &T::OnCollisionEnter; }) {
        if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(const Collision&)>)
            h |= HookCollisionEnter;
    } else {
        h |= HookCollisionEnter;
    }
    return h;
}
constexpr uint32_t HookAnimatorMove = 1u << 3;

} // namespace engine
