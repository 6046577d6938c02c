#pragma once

#include "engine/core/ContextSlot.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

/// Owns every scene object and runs the component life cycle: creation, enable, start, the per-frame
/// and physics-step hooks, disable and destruction. One per context.
class World {
public:
    World() = default;
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    /// The current context's world.
    static World& Get() { return ContextSlot<World>::Get(); }

    /// A new object in `scene` (the active scene when null). `live` objects are created and enabled
    /// at once; loaders build objects non-live and bring them to life together.
    SceneObject* CreateObject(std::string name, Scene* scene, bool live);
    /// Runs creation and enable for a built object tree (and its not yet live children).
    void BringToLife(SceneObject& root);

    /// Asks for destruction: at the end of this frame, or after `delay` scaled seconds.
    void Destroy(Object* target, float delay = 0.0f);
    /// Removes a component at once (disable and destroy hooks run now).
    void DestroyImmediate(Component* component);
    /// Removes an object tree at once, outside the frame (tests and scene unloads).
    void RemoveNow(SceneObject* object);
    void DontDestroyOnLoad(SceneObject* object);

    RoutineScheduler& routines() { return _routines; }

    /// Calls `fn` on every object in scene order (scenes in load order, roots, depth first).
    void ForEachObject(const std::function<bool(SceneObject&)>& fn, bool includeInactive = false);
    SceneObject* FindWithTag(std::string_view tag);
    std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag);
    SceneObject* Find(std::string_view name);
    template <class T> T* FindObjectOfType(bool includeInactive = false);
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false);
    /// Objects that exist (not yet removed).
    size_t ObjectCount() const;

    /// The enabled instances of T, in the order they were enabled. Components that the engine's
    /// modules walk every frame (cameras, lights, renderers) add themselves on enable and leave on
    /// disable.
    template <class T> std::vector<T*>& Enabled();
    template <class T> void AddEnabled(T* c) { Enabled<T>().push_back(c); }
    template <class T> void RemoveEnabled(T* c) { std::erase(Enabled<T>(), c); }
    /// Grows by one on every call: tells which of two instances was enabled later.
    uint64_t NextEnableStamp() { return ++_enableStamp; }
    /// Changes whenever objects appear, go, move in the hierarchy, are shown or hidden, begin to be
    /// destroyed or are retagged: equal values mean the same hierarchy.
    uint64_t hierarchyGeneration() const { return _hierarchyGeneration; }
    /// Changes whenever a component may start or stop hearing callbacks: with the hierarchy, when a
    /// component is added, enabled or disabled. Never goes back.
    uint64_t listenerGeneration() const { return _listenerGeneration; }

    /// Runs a hook, turning an exception into a logged error naming the component type.
    void SafeCall(Component& c, const char* hook, const std::function<void()>& fn);

    /// Removes everything at once and forgets all scenes (tests, program exit).
    void Reset();

private:
    // Engine-internal: the frame's steps (the context calls them) and the bookkeeping of the
    // hierarchy (objects, transforms, components and the scene manager report to the world).
    friend class Context;
    friend class SceneObject;
    friend class Transform;
    friend class Component;
    friend class SceneManager;
    void FlushStarts();
    void RunUpdate();
    void RunAfterUpdate();
    void RunPhysicsStepHooks();
    void EndOfFrame();

    void TouchHierarchy() {
        ++_hierarchyGeneration;
        ++_listenerGeneration;
    }
    void OnParentChanged(SceneObject& object, Transform* oldParent);
    void UpdateActive(SceneObject& object);
    void MoveToScene(SceneObject& root, Scene* scene);
    void Register(Component& c);
    void OnComponentEnabledChanged(Component& c);

    // The life cycle: Transition is the only caller of the five life-cycle hooks; the others are
    // the sequences built on it (wake: create then enable; removal: disable then destroy).
    void Transition(Component& c, LifeState to);
    void Wake(Component& c);
    void Enable(Component& c);
    void Disable(Component& c);
    void BeginDestroy(Component& c);
    void StopForRemoval(Component& c);
    void FinishRemoval(Component& c);
    void Activate(SceneObject& o);
    void Deactivate(SceneObject& o);
    void RunHookList(int list, void (Component::*hook)(), const char* name);
    void MarkDestroying(SceneObject& o);
    void RemoveTree(SceneObject& o);
    void RemoveComponent(Component& c);
    void Compact();

    std::vector<std::unique_ptr<SceneObject>> _objects;
    std::vector<Component*> _hookLists[3];
    std::vector<Ref<Component>> _pendingStarts;
    struct PendingDestroy {
        Ref<Object> target;
        double due;
    };
    std::vector<PendingDestroy> _delayedDestroys;
    std::vector<SceneObject*> _destroyRoots;
    std::vector<Component*> _destroyComponents;
    bool _needsCompact = false;
    RoutineScheduler _routines;
    std::unordered_map<std::type_index, std::shared_ptr<void>> _enabled;
    uint64_t _enableStamp = 0;
    uint64_t _hierarchyGeneration = 1;
    uint64_t _listenerGeneration = 1;
    // FindWithTag's answers for this generation of the hierarchy.
    uint64_t _tagCacheGeneration = 0;
    std::vector<std::pair<std::string, SceneObject*>> _tagCache;
};

template <class T> std::vector<T*>& World::Enabled() {
    auto& slot = _enabled[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<std::vector<T*>>();
    return *static_cast<std::vector<T*>*>(slot.get());
}

template <class T> T* World::FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    ForEachObject(
        [&](SceneObject& o) {
            for (const auto& c : o.components())
                if (auto p = dynamic_cast<T*>(c.get());
                    p && !c->IsDestroying() && (includeInactive || c->IsEnabled())) {
                    found = p;
                    return false;
                }
            return true;
        },
        includeInactive);
    return found;
}

template <class T> std::vector<T*> World::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    ForEachObject(
        [&](SceneObject& o) {
            for (const auto& c : o.components())
                if (auto p = dynamic_cast<T*>(c.get());
                    p && !c->IsDestroying() && (includeInactive || c->IsEnabled()))
                    out.push_back(p);
            return true;
        },
        includeInactive);
    return out;
}

// The short forms game code uses.
inline void Destroy(Object* target, float delay = 0.0f) {
    World::Get().Destroy(target, delay);
}
template <class T> void Destroy(const Ref<T>& target, float delay = 0.0f) {
    World::Get().Destroy(target.Get(), delay);
}
inline void DestroyImmediate(Component* c) {
    World::Get().DestroyImmediate(c);
}
inline void DontDestroyOnLoad(SceneObject* o) {
    World::Get().DontDestroyOnLoad(o);
}
template <class T> T* FindObjectOfType(bool includeInactive = false) {
    return World::Get().FindObjectOfType<T>(includeInactive);
}
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::Get().FindObjectsOfType<T>(includeInactive);
}

} // namespace engine
