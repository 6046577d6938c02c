/*
 * Turns a bone's list of shapes into one child object with a single MeshRenderer. The first piece
 * sets the child's own transform. The other pieces are converted into that child's turned and
 * scaled space, so their centres still land where the mesh data puts them in the bone's space.
 */
#include "engine/animation/RigVisuals.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
// A zero divisor gives 0 for that axis, so a flat main piece puts no infinities into its parts.
Vector3 Divide(Vector3 a, Vector3 b) {
    return {b.x != 0 ? a.x / b.x : 0, b.y != 0 ? a.y / b.y : 0, b.z != 0 ? a.z / b.z : 0};
}
// The renderer's unit shapes: capsules and cylinders are two units tall, the rest one.
Vector3 UnitScale(const RigMesh::Piece& p) {
    // A capsule of size (0.2, 1, 0.2) gets scale (0.2, 0.5, 0.2), as two units times 0.5 is its
    // full height of 1.
    bool tall = p.shape == PrimitiveShape::Capsule || p.shape == PrimitiveShape::Cylinder;
    return {p.size.x, tall ? p.size.y * 0.5f : p.size.y, p.size.z};
}
} // namespace

SceneObject* RigVisuals::Add(Transform& bone, const RigMesh& mesh) {
    if (mesh.pieces.empty()) return nullptr;
    // The object carries the main piece's place and size; the other pieces sit in its scaled space.
    const RigMesh::Piece& main = mesh.pieces.front();
    const Vector3 mainScale = UnitScale(main);
    SceneObject* o = World::Get().CreateObject(mesh.name, bone.sceneObject().scene(), false);
    o->SetLayer(bone.sceneObject().layer());
    o->transform().SetParent(&bone, false);
    o->transform().SetLocalPosition(main.center);
    o->transform().SetLocalRotation(main.rotation);
    o->transform().SetLocalScale(mainScale);
    auto* renderer = o->AddComponent<MeshRenderer>();
    if (!renderer) return o;
    renderer->shape = main.shape;
    renderer->materials.clear();
    for (const Color& c : mesh.materials) {
        Material m;
        m.color = c;
        renderer->materials.push_back(m);
    }
    const Quaternion inverse = Quaternion::Inverse(main.rotation);
    for (size_t i = 1; i < mesh.pieces.size(); ++i) {
        const RigMesh::Piece& p = mesh.pieces[i];
        MeshPart part;
        part.shape = p.shape;
        // Undoes offset, then rotation, then scale, the reverse of how the child's transform
        // applies them. Unrotated, with the main piece at y 1 and scale y 0.5, a piece at y 1.5
        // gets 0.5 / 0.5 = 1.
        part.position = Divide(inverse * (p.center - main.center), mainScale);
        part.rotation = inverse * p.rotation;
        part.scale = Divide(UnitScale(p), mainScale);
        part.slot = p.slot;
        renderer->parts.push_back(part);
    }
    return o;
}

} // namespace engine
