#include "engine/animation/RigVisuals.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
constexpr const char* MeshComponent = "engine::MeshRenderer";

Vector3 Divide(Vector3 a, Vector3 b) {
    return {b.x != 0 ? a.x / b.x : 0, b.y != 0 ? a.y / b.y : 0, b.z != 0 ? a.z / b.z : 0};
}
json Floats(Vector3 v) {
    return json::array({v.x, v.y, v.z});
}
// The renderer's unit shapes: capsules and cylinders are two units tall, the rest one.
Vector3 UnitScale(const RigMesh::Piece& p) {
    bool tall = p.shape == "Capsule" || p.shape == "Cylinder";
    return {p.size.x, tall ? p.size.y * 0.5f : p.size.y, p.size.z};
}
} // namespace

SceneObject* RigVisuals::Add(Transform& bone, const RigMesh& mesh) {
    const TypeInfo* type = TypeRegistry::Find(MeshComponent);
    if (!type || type->kind != TypeKind::Component || mesh.pieces.empty()) return nullptr;
    // The object carries the main piece's place and size; the other pieces sit in its scaled space.
    const RigMesh::Piece& main = mesh.pieces.front();
    SceneObject* o = World::Get().CreateObject(mesh.name, bone.sceneObject().scene(), false);
    o->SetLayer(bone.sceneObject().layer());
    o->transform().SetParent(&bone, false);
    o->transform().SetLocalPosition(main.center);
    o->transform().SetLocalRotation(main.rotation);
    const Vector3 mainScale = UnitScale(main);
    o->transform().SetLocalScale(mainScale);
    Component* renderer = o->AddComponent(*type);
    if (!renderer) return o;
    json fields = {{"shape", main.shape}, {"materials", json::array()}, {"parts", json::array()}};
    for (const Color& c : mesh.materials)
        fields["materials"].push_back({{"color", {c.r, c.g, c.b, c.a}}});
    const Quaternion inverse = Quaternion::Inverse(main.rotation);
    for (size_t i = 1; i < mesh.pieces.size(); ++i) {
        const RigMesh::Piece& p = mesh.pieces[i];
        Vector3 euler = (inverse * p.rotation).EulerAngles();
        fields["parts"].push_back(
            {{"shape", p.shape},
             {"position", Floats(Divide(inverse * (p.center - main.center), mainScale))},
             {"rotation", Floats(euler)},
             {"scale", Floats(Divide(UnitScale(p), mainScale))},
             {"slot", p.slot}});
    }
    std::vector<LoadError> errors;
    LoadContext ctx;
    ctx.file = "rig";
    ctx.objectPath = mesh.name;
    ctx.errors = &errors;
    ctx.allowObjectRefs = false;
    ReadFields(*type, type->selfFromObject(renderer), fields, ctx);
    for (const auto& e : errors)
        Log::Error(e.ToString());
    return o;
}

} // namespace engine
