/*
 * Creates scene objects through World and keeps it informed of tag changes, activation and new
 * components. Both forms of AddComponent end in Attach, which gives the component its owner, type
 * and hooks before World registers it. The name lookup and SendMessage then walk the component
 * list in order and rely on that type.
 */
#include "engine/scene/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace engine {

SceneObject::SceneObject() = default;

SceneObject* SceneObject::Create(std::string name, Scene* scene) {
    return World::Get().CreateObject(std::move(name), scene, true);
}

std::string SceneObject::Path() const {
    std::string path = name();
    for (const Transform* p = _transform ? _transform->parent() : nullptr; p; p = p->parent())
        path = p->sceneObject().name() + "/" + path;
    return path;
}

void SceneObject::SetTag(std::string tag) {
    if (tag == _tag) return;
    _tag = std::move(tag);
    World::Get().TouchHierarchy();
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    // Before the object is live only the flag is stored; World hears of changes once hooks may
    // run.
    if (_live && !_removed) World::Get().UpdateActive(*this);
}

Component* SceneObject::Attach(std::unique_ptr<Component> c, const TypeInfo* type, uint32_t hooks) {
    if (_removed || _destroying) {
        Log::Error("Cannot add a component to an object that is being destroyed");
        return nullptr;
    }
    Component* raw = c.get();
    raw->_object = this;
    raw->_type = type;
    raw->_hooks = hooks;
    if (type) raw->SetName(type->name);
    _components.push_back(std::move(c));
    // GetComponent<T> caches misses too, so without this bump an earlier null answer would hide
    // the new component.
    ++_componentsVersion;
    World::Get().Register(*raw);
    return raw;
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
    if (type.kind != TypeKind::Component || !type.createObject) return nullptr;
    Object* o = type.createObject();
    auto* c = dynamic_cast<Component*>(o);
    if (!c) {
        delete o;
        return nullptr;
    }
    return Attach(std::unique_ptr<Component>(c), &type, type.hooks);
}

Component* SceneObject::GetComponent(const std::string& typeName) const {
    const TypeInfo* wanted = TypeRegistry::Find(typeName);
    for (const auto& c : _components) {
        if (c->IsRemoved()) continue;
        // IsA lets a base type's name find a derived component.
        if (c->_type && (c->_type->name == typeName || (wanted && c->_type->IsA(wanted->type))))
            return c.get();
        if (typeName == "engine::Transform" && c.get() == _transform) return c.get();
    }
    return nullptr;
}

int SceneObject::SendMessage(const std::string& operation, const Value& arg) {
    int called = 0;
    // Indexed, with the size read again each round, because an operation may add components and
    // reallocate the list.
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->IsDestroying() || !c->_type) continue;
        void* self = nullptr;
        const OperationInfo* op = c->_type->FindOperation(operation, c->_type->selfFromObject(c), &self);
        if (!op) continue;
        std::string error;
        bool ok = true;
        World::Get().SafeCall(*c, operation.c_str(), [&] { ok = op->call(self, arg, error); });
        if (!ok) Log::Errorf("{}.{}: {}", c->TypeName(), operation, error);
        // Counts calls made, including those that reported an error.
        ++called;
    }
    return called;
}

} // namespace engine
