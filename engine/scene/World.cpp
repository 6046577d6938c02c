/*
 * Owns the scene objects and takes their components through creation, enabling, starting,
 * disabling and removal. Activation walks down an object tree and wakes components; their first
 * start waits in a queue for FlushStarts, and the per-frame hook lists run just the started ones.
 * Destroy marks its target at once but leaves removal to EndOfFrame, which runs the last hooks and
 * then frees memory in Compact. That gap matters because game hooks can change the lists being
 * walked, so loops use indexes, copies or flags. Changes to the tree call TouchHierarchy, on which
 * the remembered tag lookups depend.
 */
#include "engine/scene/World.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <exception>

namespace engine {

namespace {
// Visits an object and all its descendants (no recursion: deep hierarchies are fine).
template <class F> void ForTree(SceneObject& root, F&& fn) {
    // Children are pushed after fn has run on their parent, and the last child is visited first,
    // so callers must not depend on sibling order.
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        fn(*o);
        for (Transform* c : o->transform().children())
            stack.push_back(&c->sceneObject());
    }
}
// The one guarded call around game code: whatever a hook throws is logged with the object's path
// and the hook's name, and the frame goes on.
template <class F> void Guarded(Component& c, const char* hook, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Errorf("{}.{} failed: {} (object \"{}\")", c.TypeName(), hook, e.what(), c.sceneObject().Path());
    } catch (...) {
        Log::Errorf("{}.{} failed with an unknown exception (object \"{}\")", c.TypeName(), hook,
                    c.sceneObject().Path());
    }
}
} // namespace

SceneObject* World::CreateObject(std::string name, Scene* scene, bool live) {
    TouchHierarchy();
    // With no active scene either, the object is still owned by the world but is listed under no
    // scene's roots.
    if (!scene) scene = SceneManager::GetActiveScene();
    std::unique_ptr<SceneObject> o(new SceneObject());
    o->SetName(std::move(name));
    o->_scene = scene;
    auto t = std::make_unique<Transform>();
    o->_transform = t.get();
    // The transform is attached before anything else can see the object, since activation and tree
    // walks use it without a null check.
    o->Attach(std::move(t), nullptr, 0);
    SceneObject* raw = o.get();
    _objects.push_back(std::move(o));
    if (scene) scene->_roots.push_back(raw);
    // An object that is not live stays inactive and is skipped by ForEachObject until BringToLife,
    // which also happens when it is parented under a live object.
    if (live) BringToLife(*raw);
    return raw;
}

void World::BringToLife(SceneObject& root) {
    // Mark the whole tree live first so children activate with their parent.
    ForTree(root, [](SceneObject& o) { o._live = true; });
    UpdateActive(root);
}

void World::Register(Component& c) {
    ++_listenerGeneration;
    // Bit i of the mask picks list i: 0 for OnUpdate, 1 for OnAfterUpdate, 2 for OnPhysicsStep. A
    // mask of 5 joins lists 0 and 2.
    for (int i = 0; i < 3; ++i)
        if (c._hooks & (1u << i)) _hookLists[i].push_back(&c);
    SceneObject& o = *c._object;
    // On an object that is already active no later activation would reach this component, so it
    // wakes here.
    if (o._activeInHierarchy && !o._destroying) Wake(c);
}

void World::SafeCall(Component& c, const char* hook, const std::function<void()>& fn) {
    Guarded(c, hook, fn);
}

// The one place that runs OnCreate, OnEnable, OnStart, OnDisable and OnDestroy: each allowed move
// of a component's hook progress runs its hook once, after the state says where it now stands.
void World::Transition(Component& c, LifeState to) {
    using S = LifeState;
    // Two values are kept: _progress says which hooks have run, _state what the rest of the world
    // sees. Once _state is Destroying it stays so while _progress moves on, which is how OnDisable
    // and OnDestroy still run for a component being destroyed.
    const bool destroying = c._state == S::Destroying;
    const S from = c._progress;
    if (to == S::Destroying) {
        if (c._state < S::Destroying) c._state = S::Destroying;
        return;
    }
    void (Component::*hook)() = nullptr;
    const char* name = nullptr;
    if (from == S::Built && to == S::Created) {
        hook = &Component::OnCreate, name = "OnCreate";
    } else if ((from == S::Created && to == S::Enabled) || (from == S::Disabled && to == S::Started)) {
        if (destroying) return; // nothing comes back to life
        hook = &Component::OnEnable, name = "OnEnable";
    } else if (from == S::Enabled && to == S::Started) {
        if (destroying) return;
        hook = &Component::OnStart, name = "OnStart";
    } else if ((from == S::Enabled && to == S::Created) || (from == S::Started && to == S::Disabled)) {
        hook = &Component::OnDisable, name = "OnDisable";
    } else if (to == S::Removed && from != S::Removed && !c.IsEnableHeld()) {
        // Removal of a component whose OnCreate never ran has no hook to run.
        if (from != S::Built) hook = &Component::OnDestroy, name = "OnDestroy";
    } else {
        return; // not a move of the life cycle: nothing happens
    }
    // Written before the hook runs, because the hook may call back into here. An OnDisable that
    // disables its own component again finds the progress already moved, and nothing runs twice.
    c._progress = to;
    if (!destroying) c._state = to;
    if (hook) Guarded(c, name, [&] { (c.*hook)(); });
}

void World::Wake(Component& c) {
    SceneObject& o = *c._object;
    if (c._progress == LifeState::Built) Transition(c, LifeState::Created);
    // Tested after OnCreate, which may have switched off the component or its object.
    if (c._enabled && o._activeInHierarchy) Enable(c);
}

void World::Enable(Component& c) {
    if (c.IsDestroying()) return;
    if (c._progress == LifeState::Created) {
        Transition(c, LifeState::Enabled);
        // OnStart waits for FlushStarts. Disabling and enabling again before then queues the
        // component a second time.
        _pendingStarts.emplace_back(&c);
    } else if (c._progress == LifeState::Disabled) {
        Transition(c, LifeState::Started);
    }
}

// Has no check for destroying, unlike Enable: a component on its way out must still get its
// OnDisable.
void World::Disable(Component& c) {
    if (c._progress == LifeState::Enabled)
        Transition(c, LifeState::Created);
    else if (c._progress == LifeState::Started)
        Transition(c, LifeState::Disabled);
}

void World::UpdateActive(SceneObject& o) {
    // An object is active when its own switch is on and its parent is active in turn; looking one
    // level up is enough because the parent's flag already sums up its ancestors.
    bool parentActive = !o._transform->_parent || o._transform->_parent->sceneObject()._activeInHierarchy;
    bool now = o._live && !o._removed && o._activeSelf && parentActive;
    // Without a change nothing runs, which keeps hooks from repeating and ends the walk at
    // branches that were already in the right state.
    if (now == o._activeInHierarchy) return;
    if (now)
        Activate(o);
    else
        Deactivate(o);
}

void World::Activate(SceneObject& o) {
    TouchHierarchy();
    // Set before the loops, since Wake and the children's UpdateActive both read it. Components
    // wake before children, so a parent's OnCreate and OnEnable come before those of its
    // descendants.
    o._activeInHierarchy = true;
    // Index loops: hooks may add components or children.
    for (size_t i = 0; i < o._components.size(); ++i) {
        if (!o._activeInHierarchy) return; // a hook deactivated the object again
        Component& c = *o._components[i];
        if (c.IsDestroying()) continue;
        Wake(c);
    }
    for (size_t i = 0; i < o._transform->_children.size(); ++i) {
        if (!o._activeInHierarchy) return;
        UpdateActive(o._transform->_children[i]->sceneObject());
    }
}

void World::Deactivate(SceneObject& o) {
    TouchHierarchy();
    // Cleared first so that the children below work out as inactive too.
    o._activeInHierarchy = false;
    for (size_t i = 0; i < o._components.size(); ++i) {
        Component& c = *o._components[i];
        if (c.IsRemoved()) continue;
        // Routines end before OnDisable runs. Unlike StopForRemoval, this path does not call
        // CancelInvoke.
        _routines.StopAll(&c);
        Disable(c);
    }
    for (size_t i = 0; i < o._transform->_children.size(); ++i)
        UpdateActive(o._transform->_children[i]->sceneObject());
}

void World::OnComponentEnabledChanged(Component& c) {
    ++_listenerGeneration;
    SceneObject& o = *c._object;
    // A component not yet created needs nothing now: Wake reads the enabled flag when its object
    // activates.
    if (!o._activeInHierarchy || !c.IsCreated() || c.IsDestroying()) return;
    if (c._enabled)
        Enable(c);
    else
        Disable(c);
}

void World::FlushStarts() {
    // Starts may enable or create more components; those start in this flush too.
    for (size_t i = 0; i < _pendingStarts.size(); ++i) {
        Component* c = _pendingStarts[i].Get();
        // Skips components that are gone, were disabled again or are being destroyed. It also
        // drops the second entry of one queued twice, as the first has already made it Started.
        if (!c || c->_state != LifeState::Enabled) continue;
        Transition(*c, LifeState::Started);
    }
    _pendingStarts.clear();
}

void World::RunHookList(int list, void (Component::*hook)(), const char* name) {
    auto& l = _hookLists[list];
    // The length is fixed up front, so components registered by a hook wait for the next run, and
    // indexing survives the list growing. Removed entries stay in place until Compact.
    const size_t n = l.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = l[i];
        // Leaves out components that are enabled but not yet started, as well as disabled and
        // destroying ones.
        if (c->_state != LifeState::Started) continue;
        Guarded(*c, name, [&] { (c->*hook)(); });
    }
}

void World::RunUpdate() {
    RunHookList(0, &Component::OnUpdate, "OnUpdate");
}
void World::RunAfterUpdate() {
    RunHookList(1, &Component::OnAfterUpdate, "OnAfterUpdate");
}
void World::RunPhysicsStepHooks() {
    RunHookList(2, &Component::OnPhysicsStep, "OnPhysicsStep");
}

void World::Destroy(Object* target, float delay) {
    if (!target || target->IsRemoved()) return;
    if (delay > 0.0f) {
        // A delay of 2 asked for at time 10 is due at 12 and handled by the first EndOfFrame from
        // then on. Nothing is marked as destroying until that moment.
        _delayedDestroys.push_back({Ref<Object>(target), Time::timeAsDouble() + delay});
        return;
    }
    if (auto* o = dynamic_cast<SceneObject*>(target)) {
        if (o->_destroying) return;
        // The whole tree is flagged now, so searches skip it and its components cannot be enabled
        // again, while OnDisable and OnDestroy wait for EndOfFrame.
        MarkDestroying(*o);
        _destroyRoots.push_back(o);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        if (c->IsDestroying()) return;
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("A transform cannot be destroyed on its own; destroy its object");
            return;
        }
        BeginDestroy(*c);
        _destroyComponents.push_back(c);
    }
}

void World::BeginDestroy(Component& c) {
    TouchHierarchy();
    // Repeating this is harmless: a state already at Destroying or beyond is left alone. Removal
    // relies on that, as it calls BeginDestroy again on components marked earlier.
    Transition(c, LifeState::Destroying);
    _routines.StopAll(&c);
}

void World::MarkDestroying(SceneObject& o) {
    TouchHierarchy();
    o._destroying = true;
    for (auto& c : o._components)
        BeginDestroy(*c);
    for (Transform* child : o._transform->_children)
        MarkDestroying(child->sceneObject());
}

void World::DestroyImmediate(Component* c) {
    if (!c || c->IsRemoved()) return;
    if (dynamic_cast<Transform*>(c)) {
        Log::Error("A transform cannot be destroyed on its own; destroy its object");
        return;
    }
    // The hooks have run by the time this returns, but the component's memory is kept until
    // Compact.
    RemoveComponent(*c);
}

// Removal, the first half: no more routines or delayed calls, and OnDisable if it is enabled.
void World::StopForRemoval(Component& c) {
    BeginDestroy(c);
    _routines.CancelInvoke(&c, nullptr);
    Disable(c);
}

void World::FinishRemoval(Component& c) {
    // Transition leaves _state at Destroying during removal, so the final value has to be set
    // here, after OnDestroy has run.
    c._state = LifeState::Removed;
    c.MarkRemoved();
}

void World::RemoveComponent(Component& c) {
    StopForRemoval(c);
    Transition(c, LifeState::Removed);
    FinishRemoval(c);
    // The entry stays, flagged, until the end of the frame: loops over the object's components
    // (activation among them) may be in the middle of the list.
    _needsCompact = true;
}

void World::RemoveTree(SceneObject& o) {
    if (o._removed) return;
    TouchHierarchy();
    // Children go with their parent: the parent's hooks run first (all its OnDisable, then all its
    // OnDestroy), then theirs; the whole tree is marked removed last.
    for (size_t i = 0; i < o._components.size(); ++i)
        StopForRemoval(*o._components[i]);
    for (size_t i = 0; i < o._components.size(); ++i)
        Transition(*o._components[i], LifeState::Removed);
    // A copy, because each child erases itself from the parent's list as it is removed.
    auto children = o._transform->_children;
    for (Transform* child : children)
        RemoveTree(child->sceneObject());
    // Detach.
    if (Transform* p = o._transform->_parent) {
        auto& ch = p->_children;
        ch.erase(std::remove(ch.begin(), ch.end(), o._transform), ch.end());
        o._transform->_parent = nullptr;
        // With the parent link gone the cached world pose no longer matches, and stamps read
        // earlier have to change.
        o._transform->InvalidateTree();
    } else if (o._scene) {
        auto& roots = o._scene->_roots;
        roots.erase(std::remove(roots.begin(), roots.end(), &o), roots.end());
    }
    o._activeInHierarchy = false;
    o._removed = true;
    for (auto& c : o._components)
        FinishRemoval(*c);
    o.MarkRemoved();
    _needsCompact = true;
}

void World::RemoveNow(SceneObject* o) {
    if (!o || o->_removed) return;
    // Marks everything first, so the first hook to run already sees the whole tree as being
    // destroyed.
    MarkDestroying(*o);
    RemoveTree(*o);
}

void World::EndOfFrame() {
    // Delayed destructions that are due join this frame's.
    if (!_delayedDestroys.empty()) {
        double now = Time::timeAsDouble();
        // Taken out whole so that entries not yet due can be put back into an empty list. Due ones
        // go through Destroy with no delay and land in the queues handled just below.
        auto due = std::move(_delayedDestroys);
        _delayedDestroys.clear();
        for (auto& d : due) {
            if (!d.target) continue;
            if (d.due <= now)
                Destroy(d.target.Get(), 0.0f);
            else
                _delayedDestroys.push_back(d);
        }
    }
    // Destroy hooks may destroy more; go round until nothing is left (bounded against ping-pong).
    for (int round = 0; round < 16 && (!_destroyRoots.empty() || !_destroyComponents.empty()); ++round) {
        auto comps = std::move(_destroyComponents);
        _destroyComponents.clear();
        for (Component* c : comps)
            if (!c->IsRemoved()) RemoveComponent(*c);
        auto roots = std::move(_destroyRoots);
        _destroyRoots.clear();
        for (SceneObject* o : roots)
            if (!o->_removed) RemoveTree(*o);
    }
    // Follows the loop because the queues hold raw pointers, and those are asked whether they were
    // removed even when an earlier step of the loop removed them.
    if (_needsCompact) Compact();
}

void World::Compact() {
    _needsCompact = false;
    // The hook lists hold raw pointers, so they are cleaned before the components behind them are
    // freed.
    for (auto& l : _hookLists)
        l.erase(std::remove_if(l.begin(), l.end(), [](Component* c) { return c->IsRemoved(); }), l.end());
    // Removed objects are passed over here, as their components go with them in the last step.
    for (auto& o : _objects)
        if (!o->_removed) {
            const size_t before = o->_components.size();
            o->_components.erase(
                std::remove_if(o->_components.begin(), o->_components.end(),
                               [](const std::unique_ptr<Component>& c) { return c->IsRemoved(); }),
                o->_components.end());
            // Changes just when entries were really erased, so an untouched object keeps its
            // version.
            if (o->_components.size() != before) ++o->_componentsVersion;
        }
    _objects.erase(std::remove_if(_objects.begin(), _objects.end(), [](auto& o) { return o->_removed; }),
                   _objects.end());
}

void World::DontDestroyOnLoad(SceneObject* o) {
    if (!o) return;
    // Scenes list whole trees by their root, so asking to keep a child keeps its root and all that
    // hangs from it.
    SceneObject* root = &o->_transform->root()->sceneObject();
    MoveToScene(*root, SceneManager::PersistentScene());
}

void World::MoveToScene(SceneObject& root, Scene* scene) {
    TouchHierarchy();
    // A parented object belongs to its parent's scene and cannot be moved alone; the call is then
    // ignored.
    if (root._scene == scene || root._transform->_parent) return;
    if (root._scene) {
        auto& r = root._scene->_roots;
        r.erase(std::remove(r.begin(), r.end(), &root), r.end());
    }
    ForTree(root, [scene](SceneObject& o) { o._scene = scene; });
    if (scene) scene->_roots.push_back(&root);
}

void World::OnParentChanged(SceneObject& o, Transform* oldParent) {
    TouchHierarchy();
    Transform* p = o._transform->_parent;
    // No old parent means the object was listed among its scene's roots, and must leave that list
    // before it is listed elsewhere.
    if (!oldParent && o._scene) {
        auto& r = o._scene->_roots;
        r.erase(std::remove(r.begin(), r.end(), &o), r.end());
    }
    if (p) {
        Scene* s = p->sceneObject()._scene;
        // The scene is stored on every object, so the whole subtree has to follow the new
        // parent's.
        if (s != o._scene) ForTree(o, [s](SceneObject& x) { x._scene = s; });
        if (p->sceneObject()._live && !o._live) BringToLife(o);
    } else if (o._scene) {
        // A detached object stays in the scene it was in and becomes the last of its roots.
        o._scene->_roots.push_back(&o);
    }
    // The new parent may be active where the old one was not, or the other way round.
    UpdateActive(o);
}

void World::ForEachObject(const std::function<bool(SceneObject&)>& fn, bool includeInactive) {
    std::vector<Scene*> scenes;
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
        scenes.push_back(SceneManager::GetSceneAt(i));
    if (Scene* p = SceneManager::PersistentScene(); p && p->rootCount()) scenes.push_back(p);
    std::vector<SceneObject*> stack;
    for (Scene* s : scenes) {
        // The roots are copied, so fn may create or remove root objects during the walk.
        auto roots = s->rootObjects();
        // Pushed in reverse so that they come off the stack in order, depth first: roots A and B,
        // with C under A, are visited as A, C, B.
        for (auto it = roots.rbegin(); it != roots.rend(); ++it)
            stack.push_back(*it);
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            // Skipping an object skips everything below it, since its children are not pushed.
            if (o->_removed || o->_destroying || !o->_live) continue;
            if (!includeInactive && !o->_activeInHierarchy) continue;
            if (!fn(*o)) return;
            auto& ch = o->_transform->_children;
            for (auto it = ch.rbegin(); it != ch.rend(); ++it)
                stack.push_back(&(*it)->sceneObject());
        }
    }
}

SceneObject* World::FindWithTag(std::string_view tag) {
    // The answer stays while the hierarchy does (objects, activity, order, tags): remembered per tag.
    if (_tagCacheGeneration != _hierarchyGeneration) {
        _tagCache.clear();
        _tagCacheGeneration = _hierarchyGeneration;
    }
    // A miss is remembered as well: a stored null answers the next call without a walk.
    for (const auto& [t, o] : _tagCache)
        if (t == tag) return o;
    SceneObject* found = nullptr;
    ForEachObject([&](SceneObject& o) {
        if (o.CompareTag(tag)) {
            found = &o;
            return false;
        }
        return true;
    });
    // Stored only if the generation still matches the one the cache was made for.
    if (_tagCacheGeneration == _hierarchyGeneration) _tagCache.emplace_back(std::string(tag), found);
    return found;
}

std::vector<SceneObject*> World::FindObjectsWithTag(std::string_view tag) {
    std::vector<SceneObject*> out;
    ForEachObject([&](SceneObject& o) {
        if (o.CompareTag(tag)) out.push_back(&o);
        return true;
    });
    return out;
}

SceneObject* World::Find(std::string_view name) {
    SceneObject* found = nullptr;
    ForEachObject([&](SceneObject& o) {
        // Compares the plain name and takes no "A/B" paths, unlike Transform::Find; nothing is
        // remembered between calls.
        if (o.name() == name) {
            found = &o;
            return false;
        }
        return true;
    });
    return found;
}

size_t World::ObjectCount() const {
    size_t n = 0;
    for (auto& o : _objects)
        if (!o->_removed) ++n;
    return n;
}

void World::Reset() {
    TouchHierarchy();
    _routines.Clear();
    // Remove roots first so every object goes with its tree; run hooks as a normal unload would.
    for (int guard = 0; guard < 8 && !_objects.empty(); ++guard) {
        std::vector<SceneObject*> roots;
        for (auto& o : _objects)
            if (!o->_removed && !o->_transform->_parent) roots.push_back(o.get());
        // Works from a collected list because those hooks can add to _objects while it runs.
        for (SceneObject* r : roots)
            RemoveNow(r);
        // Hooks may have started routines on components that Compact is about to free.
        _routines.Clear();
        Compact();
    }
    // Objects still left after the last round are dropped here without passing through RemoveNow.
    // The lists of raw pointers are emptied next, as their targets no longer exist.
    _objects.clear();
    for (auto& l : _hookLists)
        l.clear();
    _pendingStarts.clear();
    _delayedDestroys.clear();
    _destroyRoots.clear();
    _destroyComponents.clear();
    _needsCompact = false;
    _enabled.clear();
    _enableStamp = 0;
}

} // namespace engine
