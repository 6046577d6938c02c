#include "engine/animation/RigVisuals.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
constexpr const char* MeshComponent = "engine::MeshRenderer";
}

bool RigVisuals::Available() {
    const TypeInfo* t = TypeRegistry::Find(MeshComponent);
    return t && t->kind == TypeKind::Component;
}

SceneObject* RigVisuals::Add(Transform& bone, const RigPart& part) {
    const TypeInfo* type = TypeRegistry::Find(MeshComponent);
    if (!type || type->kind != TypeKind::Component) return nullptr;
    SceneObject* o = World::Get().CreateObject(part.name, bone.sceneObject().scene(), false);
    o->SetLayer(bone.sceneObject().layer());
    o->transform().SetParent(&bone, false);
    o->transform().SetLocalPosition(part.center);
    o->transform().SetLocalRotation(part.rotation);
    o->transform().SetLocalScale(part.size);
    Component* mesh = o->AddComponent(*type);
    if (!mesh) return o;
    json fields = {{"shape", part.shape}, {"materials", json::array()}};
    for (const Color& c : part.materials)
        fields["materials"].push_back({{"color", {c.r, c.g, c.b, c.a}}});
    std::vector<LoadError> errors;
    LoadContext ctx;
    ctx.file = "rig";
    ctx.objectPath = part.name;
    ctx.errors = &errors;
    ctx.allowObjectRefs = false;
    ReadFields(*type, type->selfFromObject(mesh), fields, ctx);
    for (const auto& e : errors)
        Log::Error(e.ToString());
    return o;
}

} // namespace engine
