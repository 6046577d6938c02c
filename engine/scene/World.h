#pragma once

#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Owns every scene object and runs the component life cycle: creation, enable, start, the per-frame
/// and physics-step hooks, disable and destruction. One per process.
class World {
public:
    static World& Get();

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

    // Frame steps, called by the engine's frame loop.
    void FlushStarts();
    void RunUpdate();
    void RunAfterUpdate();
    void RunPhysicsStepHooks();
    void EndOfFrame();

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

    /// Runs a hook, turning an exception into a logged error naming the component type.
    void SafeCall(Component& c, const char* hook, const std::function<void()>& fn);

    /// Removes everything at once and forgets all scenes (tests, program exit).
    void Reset();

    // Hierarchy bookkeeping used by Transform and SceneManager.
    void OnParentChanged(SceneObject& object, Transform* oldParent);
    void UpdateActive(SceneObject& object);
    void MoveToScene(SceneObject& root, Scene* scene);
    void Register(Component& c);
    void OnComponentEnabledChanged(Component& c);

private:
    World() = default;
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
};

template <class T> T* World::FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    ForEachObject(
        [&](SceneObject& o) {
            for (const auto& c : o.components())
                if (auto p = dynamic_cast<T*>(c.get());
                    p && !c->IsDestroying() && (includeInactive || c->enabled())) {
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
                    p && !c->IsDestroying() && (includeInactive || c->enabled()))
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
