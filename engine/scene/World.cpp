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
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        fn(*o);
        for (Transform* c : o->transform().children())
            stack.push_back(&c->sceneObject());
    }
}
} // namespace

SceneObject* World::CreateObject(std::string name, Scene* scene, bool live) {
    if (!scene) scene = SceneManager::GetActiveScene();
    std::unique_ptr<SceneObject> o(new SceneObject());
    o->SetName(std::move(name));
    o->_scene = scene;
    auto t = std::make_unique<Transform>();
    o->_transform = t.get();
    o->Attach(std::move(t), nullptr, 0);
    SceneObject* raw = o.get();
    _objects.push_back(std::move(o));
    if (scene) scene->_roots.push_back(raw);
    if (live) BringToLife(*raw);
    return raw;
}

void World::BringToLife(SceneObject& root) {
    // Mark the whole tree live first so children activate with their parent.
    ForTree(root, [](SceneObject& o) { o._live = true; });
    UpdateActive(root);
}

void World::Register(Component& c) {
    for (int i = 0; i < 3; ++i)
        if (c._hooks & (1u << i)) _hookLists[i].push_back(&c);
    SceneObject& o = *c._object;
    if (o._activeInHierarchy && !o._destroying) {
        c._created = true;
        SafeCall(c, "OnCreate", [&] { c.OnCreate(); });
        if (c._enabled && !c._enabledCalled && !c._destroying && o._activeInHierarchy) {
            c._enabledCalled = true;
            SafeCall(c, "OnEnable", [&] { c.OnEnable(); });
            if (!c._started) _pendingStarts.emplace_back(&c);
        }
    }
}

void World::SafeCall(Component& c, const char* hook, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Errorf("{}.{} failed: {}", c.TypeName(), hook, e.what());
    } catch (...) {
        Log::Errorf("{}.{} failed with an unknown exception", c.TypeName(), hook);
    }
}

void World::UpdateActive(SceneObject& o) {
    bool parentActive = !o._transform->_parent || o._transform->_parent->sceneObject()._activeInHierarchy;
    bool now = o._live && !o._removed && o._activeSelf && parentActive;
    if (now == o._activeInHierarchy) return;
    if (now)
        Activate(o);
    else
        Deactivate(o);
}

void World::Activate(SceneObject& o) {
    o._activeInHierarchy = true;
    // Index loops: hooks may add components or children.
    for (size_t i = 0; i < o._components.size(); ++i) {
        if (!o._activeInHierarchy) return; // a hook deactivated the object again
        Component& c = *o._components[i];
        if (c._removed || c._destroying) continue;
        if (!c._created) {
            c._created = true;
            SafeCall(c, "OnCreate", [&] { c.OnCreate(); });
        }
        if (c._enabled && !c._enabledCalled && !c._destroying && o._activeInHierarchy) {
            c._enabledCalled = true;
            SafeCall(c, "OnEnable", [&] { c.OnEnable(); });
            if (!c._started) _pendingStarts.emplace_back(&c);
        }
    }
    for (size_t i = 0; i < o._transform->_children.size(); ++i) {
        if (!o._activeInHierarchy) return;
        UpdateActive(o._transform->_children[i]->sceneObject());
    }
}

void World::Deactivate(SceneObject& o) {
    o._activeInHierarchy = false;
    for (size_t i = 0; i < o._components.size(); ++i) {
        Component& c = *o._components[i];
        if (c._removed) continue;
        _routines.StopAll(&c);
        if (c._enabledCalled) {
            c._enabledCalled = false;
            SafeCall(c, "OnDisable", [&] { c.OnDisable(); });
        }
    }
    for (size_t i = 0; i < o._transform->_children.size(); ++i)
        UpdateActive(o._transform->_children[i]->sceneObject());
}

void World::OnComponentEnabledChanged(Component& c) {
    SceneObject& o = *c._object;
    if (!o._activeInHierarchy || !c._created || c._destroying || c._removed) return;
    if (c._enabled && !c._enabledCalled) {
        c._enabledCalled = true;
        SafeCall(c, "OnEnable", [&] { c.OnEnable(); });
        if (!c._started) _pendingStarts.emplace_back(&c);
    } else if (!c._enabled && c._enabledCalled) {
        c._enabledCalled = false;
        SafeCall(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

void World::FlushStarts() {
    // Starts may enable or create more components; those start in this flush too.
    for (size_t i = 0; i < _pendingStarts.size(); ++i) {
        Component* c = _pendingStarts[i].Get();
        if (!c || c->_started || !c->_enabledCalled || c->_destroying || c->_removed) continue;
        c->_started = true;
        SafeCall(*c, "OnStart", [&] { c->OnStart(); });
    }
    _pendingStarts.clear();
}

void World::RunHookList(int list, void (Component::*hook)(), const char* name) {
    auto& l = _hookLists[list];
    const size_t n = l.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = l[i];
        if (c->_removed || c->_destroying || !c->_started || !c->_enabledCalled) continue;
        try {
            (c->*hook)();
        } catch (const std::exception& e) {
            Log::Errorf("{}.{} failed: {}", c->TypeName(), name, e.what());
        } catch (...) {
            Log::Errorf("{}.{} failed with an unknown exception", c->TypeName(), name);
        }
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
        _delayedDestroys.push_back({Ref<Object>(target), Time::timeAsDouble() + delay});
        return;
    }
    if (auto* o = dynamic_cast<SceneObject*>(target)) {
        if (o->_destroying) return;
        MarkDestroying(*o);
        _destroyRoots.push_back(o);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        if (c->_destroying) return;
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("A transform cannot be destroyed on its own; destroy its object");
            return;
        }
        c->_destroying = true;
        _routines.StopAll(c);
        _destroyComponents.push_back(c);
    }
}

void World::MarkDestroying(SceneObject& o) {
    o._destroying = true;
    for (auto& c : o._components) {
        c->_destroying = true;
        _routines.StopAll(c.get());
    }
    for (Transform* child : o._transform->_children)
        MarkDestroying(child->sceneObject());
}

void World::DestroyImmediate(Component* c) {
    if (!c || c->_removed) return;
    if (dynamic_cast<Transform*>(c)) {
        Log::Error("A transform cannot be destroyed on its own; destroy its object");
        return;
    }
    RemoveComponent(*c);
}

void World::RemoveComponent(Component& c) {
    SceneObject& o = *c._object;
    c._destroying = true;
    _routines.StopAll(&c);
    _routines.CancelInvoke(&c, nullptr);
    if (c._enabledCalled) {
        c._enabledCalled = false;
        SafeCall(c, "OnDisable", [&] { c.OnDisable(); });
    }
    if (c._created) SafeCall(c, "OnDestroy", [&] { c.OnDestroy(); });
    c._removed = true;
    c.MarkRemoved();
    // The entry stays, flagged, until the end of the frame: loops over the object's components
    // (activation among them) may be in the middle of the list.
    (void)o;
    _needsCompact = true;
}

void World::RemoveTree(SceneObject& o) {
    if (o._removed) return;
    // Children first go with their parent: the parent's hooks run first, then theirs.
    for (size_t i = 0; i < o._components.size(); ++i) {
        Component& c = *o._components[i];
        c._destroying = true;
        _routines.StopAll(&c);
        _routines.CancelInvoke(&c, nullptr);
        if (c._enabledCalled) {
            c._enabledCalled = false;
            SafeCall(c, "OnDisable", [&] { c.OnDisable(); });
        }
    }
    for (size_t i = 0; i < o._components.size(); ++i) {
        Component& c = *o._components[i];
        if (c._created) SafeCall(c, "OnDestroy", [&] { c.OnDestroy(); });
    }
    auto children = o._transform->_children;
    for (Transform* child : children)
        RemoveTree(child->sceneObject());
    // Detach.
    if (Transform* p = o._transform->_parent) {
        auto& ch = p->_children;
        ch.erase(std::remove(ch.begin(), ch.end(), o._transform), ch.end());
        o._transform->_parent = nullptr;
    } else if (o._scene) {
        auto& roots = o._scene->_roots;
        roots.erase(std::remove(roots.begin(), roots.end(), &o), roots.end());
    }
    o._activeInHierarchy = false;
    o._removed = true;
    for (auto& c : o._components) {
        c->_removed = true;
        c->MarkRemoved();
    }
    o.MarkRemoved();
    _needsCompact = true;
}

void World::RemoveNow(SceneObject* o) {
    if (!o || o->_removed) return;
    MarkDestroying(*o);
    RemoveTree(*o);
}

void World::EndOfFrame() {
    // Delayed destructions that are due join this frame's.
    if (!_delayedDestroys.empty()) {
        double now = Time::timeAsDouble();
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
            if (!c->_removed) RemoveComponent(*c);
        auto roots = std::move(_destroyRoots);
        _destroyRoots.clear();
        for (SceneObject* o : roots)
            if (!o->_removed) RemoveTree(*o);
    }
    if (_needsCompact) Compact();
}

void World::Compact() {
    _needsCompact = false;
    for (auto& l : _hookLists)
        l.erase(std::remove_if(l.begin(), l.end(), [](Component* c) { return c->_removed; }), l.end());
    for (auto& o : _objects)
        if (!o->_removed)
            o->_components.erase(
                std::remove_if(o->_components.begin(), o->_components.end(),
                               [](const std::unique_ptr<Component>& c) { return c->_removed; }),
                o->_components.end());
    _objects.erase(std::remove_if(_objects.begin(), _objects.end(), [](auto& o) { return o->_removed; }),
                   _objects.end());
}

void World::DontDestroyOnLoad(SceneObject* o) {
    if (!o) return;
    SceneObject* root = &o->_transform->root()->sceneObject();
    MoveToScene(*root, SceneManager::PersistentScene());
}

void World::MoveToScene(SceneObject& root, Scene* scene) {
    if (root._scene == scene || root._transform->_parent) return;
    if (root._scene) {
        auto& r = root._scene->_roots;
        r.erase(std::remove(r.begin(), r.end(), &root), r.end());
    }
    ForTree(root, [scene](SceneObject& o) { o._scene = scene; });
    if (scene) scene->_roots.push_back(&root);
}

void World::OnParentChanged(SceneObject& o, Transform* oldParent) {
    Transform* p = o._transform->_parent;
    if (!oldParent && o._scene) {
        auto& r = o._scene->_roots;
        r.erase(std::remove(r.begin(), r.end(), &o), r.end());
    }
    if (p) {
        Scene* s = p->sceneObject()._scene;
        if (s != o._scene) ForTree(o, [s](SceneObject& x) { x._scene = s; });
        if (p->sceneObject()._live && !o._live) BringToLife(o);
    } else if (o._scene) {
        o._scene->_roots.push_back(&o);
    }
    UpdateActive(o);
}

void World::ForEachObject(const std::function<bool(SceneObject&)>& fn, bool includeInactive) {
    std::vector<Scene*> scenes;
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
        scenes.push_back(SceneManager::GetSceneAt(i));
    if (Scene* p = SceneManager::PersistentScene(); p && p->rootCount()) scenes.push_back(p);
    std::vector<SceneObject*> stack;
    for (Scene* s : scenes) {
        auto roots = s->rootObjects();
        for (auto it = roots.rbegin(); it != roots.rend(); ++it)
            stack.push_back(*it);
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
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
    SceneObject* found = nullptr;
    ForEachObject([&](SceneObject& o) {
        if (o.CompareTag(tag)) {
            found = &o;
            return false;
        }
        return true;
    });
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
    _routines.Clear();
    // Remove roots first so every object goes with its tree; run hooks as a normal unload would.
    for (int guard = 0; guard < 8 && !_objects.empty(); ++guard) {
        std::vector<SceneObject*> roots;
        for (auto& o : _objects)
            if (!o->_removed && !o->_transform->_parent) roots.push_back(o.get());
        for (SceneObject* r : roots)
            RemoveNow(r);
        _routines.Clear();
        Compact();
    }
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
