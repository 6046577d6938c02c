/*
 * Builds a humanoid skeleton from fixed proportions and dresses it from a table of simple shapes,
 * both scaled by the rig's height. Build first adds the missing bones, parents before children,
 * then the optional dribble marker, then records one mesh per bone and finally attaches those that
 * are not yet worn. The table holds only central and left-side parts; right limbs are derived by
 * mirroring. Bones are looked up by object name throughout, so renaming a bone object makes the
 * builder treat it as missing.
 */
#include "engine/animation/HumanoidRig.h"

#include "engine/animation/RigVisuals.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

using B = HumanBodyBones;
constexpr float Reference = 1.8f; // the table below is for a 1.8 m footballer

// One row of the part table. Centre and size are in metres at the reference height, relative to
// the bone's joint; the slot picks the material within the bone's mesh.
struct PartSpec {
    B bone;
    PrimitiveShape shape;
    Vector3 center, size;
    RigRole role;
    int slot; // 0: the bone's main piece
};

// One mesh per bone: its pieces in order, the main one first. Right-side limbs mirror the left in x.
const PartSpec Parts[] = {
    {B::Hips, PrimitiveShape::Box, {0, -0.01f, 0}, {0.34f, 0.20f, 0.22f}, RigRole::Shorts, 0},
    {B::Spine, PrimitiveShape::Box, {0, 0.10f, 0}, {0.31f, 0.22f, 0.19f}, RigRole::Shirt, 0},
    {B::Chest, PrimitiveShape::Box, {0, 0.11f, 0.005f}, {0.40f, 0.26f, 0.22f}, RigRole::Shirt, 0},
    {B::Neck, PrimitiveShape::Cylinder, {0, 0.05f, 0}, {0.10f, 0.12f, 0.10f}, RigRole::Skin, 0},
    {B::Head, PrimitiveShape::Sphere, {0, 0.15f, -0.012f}, {0.225f, 0.16f, 0.23f}, RigRole::Hair, 0},
    {B::Head, PrimitiveShape::Sphere, {0, 0.10f, 0.01f}, {0.21f, 0.24f, 0.22f}, RigRole::Skin, 1},
    {B::Head, PrimitiveShape::Sphere, {-0.04f, 0.12f, 0.105f}, {0.025f, 0.025f, 0.02f}, RigRole::Eyes, 2},
    {B::Head, PrimitiveShape::Sphere, {0.04f, 0.12f, 0.105f}, {0.025f, 0.025f, 0.02f}, RigRole::Eyes, 2},
    {B::LeftUpperArm, PrimitiveShape::Capsule, {0, -0.07f, 0}, {0.11f, 0.17f, 0.11f}, RigRole::Shirt, 0},
    {B::LeftUpperArm, PrimitiveShape::Capsule, {0, -0.17f, 0}, {0.085f, 0.22f, 0.085f}, RigRole::Skin, 1},
    {B::LeftLowerArm, PrimitiveShape::Capsule, {0, -0.125f, 0}, {0.075f, 0.27f, 0.075f}, RigRole::Skin, 0},
    {B::LeftHand, PrimitiveShape::Sphere, {0, -0.06f, 0}, {0.08f, 0.12f, 0.05f}, RigRole::Skin, 0},
    {B::LeftUpperLeg, PrimitiveShape::Capsule, {0, -0.10f, 0}, {0.155f, 0.23f, 0.155f}, RigRole::Shorts, 0},
    {B::LeftUpperLeg, PrimitiveShape::Capsule, {0, -0.26f, 0}, {0.13f, 0.30f, 0.13f}, RigRole::Skin, 1},
    {B::LeftLowerLeg, PrimitiveShape::Capsule, {0, -0.22f, 0}, {0.10f, 0.33f, 0.10f}, RigRole::Socks, 0},
    {B::LeftLowerLeg, PrimitiveShape::Capsule, {0, -0.06f, 0}, {0.11f, 0.14f, 0.11f}, RigRole::Skin, 1},
    {B::LeftFoot, PrimitiveShape::Box, {0, -0.045f, 0.06f}, {0.10f, 0.07f, 0.25f}, RigRole::Boots, 0},
};

// Maps a left limb bone to its right twin and returns every other bone unchanged. Build relies on
// that: a bone equal to its mirror is central and must not be added twice.
B Mirror(B b) {
    switch (b) {
    case B::LeftUpperArm:
        return B::RightUpperArm;
    case B::LeftLowerArm:
        return B::RightLowerArm;
    case B::LeftHand:
        return B::RightHand;
    case B::LeftUpperLeg:
        return B::RightUpperLeg;
    case B::LeftLowerLeg:
        return B::RightLowerLeg;
    case B::LeftFoot:
        return B::RightFoot;
    default:
        return b;
    }
}

} // namespace

// LastBone as a result means "no parent bone"; Build then attaches to the rig's own transform.
HumanBodyBones HumanoidRig::ParentOf(HumanBodyBones bone) {
    switch (bone) {
    case B::Spine:
    case B::LeftUpperLeg:
    case B::RightUpperLeg:
        return B::Hips;
    case B::Chest:
        return B::Spine;
    case B::Neck:
    case B::LeftUpperArm:
    case B::RightUpperArm:
        return B::Chest;
    case B::Head:
        return B::Neck;
    case B::LeftLowerArm:
        return B::LeftUpperArm;
    case B::LeftHand:
        return B::LeftLowerArm;
    case B::RightLowerArm:
        return B::RightUpperArm;
    case B::RightHand:
        return B::RightLowerArm;
    case B::LeftLowerLeg:
        return B::LeftUpperLeg;
    case B::LeftFoot:
        return B::LeftLowerLeg;
    case B::RightLowerLeg:
        return B::RightUpperLeg;
    case B::RightFoot:
        return B::RightLowerLeg;
    default:
        return B::LastBone; // the hips hang from the rig's own object
    }
}

// The leg offsets add up so that the soles touch the origin: 0.97 - 0.07 - 0.43 - 0.39 puts the
// ankle at 0.08, and the boot's box reaches 0.045 + 0.035 below it. Changing one of these means
// adjusting another.
Vector3 HumanoidRig::RestOffset(HumanBodyBones bone, float height) {
    Vector3 o;
    switch (bone) {
    case B::Hips:
        o = {0, 0.97f, 0};
        break;
    case B::Spine:
        o = {0, 0.10f, 0};
        break;
    case B::Chest:
        o = {0, 0.20f, 0};
        break;
    case B::Neck:
        o = {0, 0.23f, 0};
        break;
    case B::Head:
        o = {0, 0.10f, 0};
        break;
    case B::LeftUpperArm:
        o = {-0.19f, 0.19f, 0};
        break;
    case B::RightUpperArm:
        o = {0.19f, 0.19f, 0};
        break;
    case B::LeftLowerArm:
    case B::RightLowerArm:
        o = {0, -0.28f, 0};
        break;
    case B::LeftHand:
    case B::RightHand:
        o = {0, -0.25f, 0};
        break;
    case B::LeftUpperLeg:
        o = {-0.095f, -0.07f, 0};
        break;
    case B::RightUpperLeg:
        o = {0.095f, -0.07f, 0};
        break;
    case B::LeftLowerLeg:
    case B::RightLowerLeg:
        o = {0, -0.43f, 0};
        break;
    case B::LeftFoot:
    case B::RightFoot:
        o = {0, -0.39f, 0};
        break;
    default:
        break;
    }
    // Scales evenly in all directions: at a height of 0.9 the hips sit at 0.485. LastBone keeps a
    // zero offset.
    return o * (height / Reference);
}

Color HumanoidRig::ColorOf(RigRole role) const {
    switch (role) {
    case RigRole::Shirt:
        return shirtColor;
    case RigRole::Shorts:
        return shortsColor;
    case RigRole::Socks:
        return socksColor;
    case RigRole::Skin:
        return skinColor;
    case RigRole::Boots:
        return bootsColor;
    case RigRole::Hair:
        return hairColor;
    case RigRole::Gloves:
        return glovesColor;
    case RigRole::Eyes:
        // Eyes have a fixed colour, with no field of the rig behind it.
        return {0.05f, 0.05f, 0.06f};
    }
    return skinColor;
}

void HumanoidRig::OnCreate() {
    Build();
}

// Searches all descendants, not just direct children, and returns the first whose name matches.
// LastBone has an empty name and gives null.
Transform* HumanoidRig::GetBone(HumanBodyBones bone) const {
    std::string_view name = HumanBoneName(bone);
    if (name.empty()) return nullptr;
    // Depth first, so a rig nested in a rig finds its own bones first.
    std::vector<Transform*> stack(transform().children().rbegin(), transform().children().rend());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (t->sceneObject().name() == name) return t;
        // Pushed in reverse so that the first child is on top of the stack and is visited next,
        // with its whole subtree, before its siblings.
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it)
            stack.push_back(*it);
    }
    return nullptr;
}

void HumanoidRig::Build() {
    const float s = height / Reference;
    Scene* scene = sceneObject().scene();
    // Parents come before children in the enum, so one pass builds the tree.
    for (int i = 0; i < static_cast<int>(B::LastBone); ++i) {
        B bone = static_cast<B>(i);
        // A bone that exists anywhere below the rig keeps its parent and position, even if they
        // differ from the rest pose.
        if (GetBone(bone)) continue;
        B parentBone = ParentOf(bone);
        Transform* parent = parentBone == B::LastBone ? &transform() : GetBone(parentBone);
        if (!parent) continue;
        SceneObject* o = World::Get().CreateObject(std::string(HumanBoneName(bone)), scene, false);
        o->SetLayer(sceneObject().layer());
        o->transform().SetParent(parent, false);
        o->transform().SetLocalPosition(RestOffset(bone, height));
    }
    if (dribblePoint && !transform().Find(DribblePointName)) {
        SceneObject* o = World::Get().CreateObject(DribblePointName, scene, false);
        o->transform().SetParent(&transform(), false);
        o->transform().SetLocalPosition(Vector3(0.10f, 0.11f, 0.45f) * s);
    }

    // The mesh list is rebuilt from scratch on each call; without this a second Build would record
    // every bone twice.
    _meshes.clear();
    auto add = [&](B bone, const PartSpec& p, bool mirror) {
        RigRole role = p.role;
        // Gloves replace skin on the hands only; the forearms keep the skin colour.
        if (gloves && role == RigRole::Skin && (bone == B::LeftHand || bone == B::RightHand))
            role = RigRole::Gloves;
        std::string boneName(HumanBoneName(bone));
        // Only the last mesh is compared, so the rows of one bone must stay next to each other in
        // the table. A row placed apart would start a second mesh with the same name.
        if (_meshes.empty() || _meshes.back().bone != boneName) {
            // The skin colour sits in slot 1 of every mesh, whether or not the mesh shows skin there.
            _meshes.push_back({boneName, boneName + " Mesh", {ColorOf(role), skinColor}, {}});
        }
        RigMesh& mesh = _meshes.back();
        // A new mesh has two materials. The eyes use slot 2, so the head grows to three, with skin
        // colour as the filler.
        if (p.slot >= static_cast<int>(mesh.materials.size())) mesh.materials.resize(p.slot + 1, skinColor);
        // Slot 1 is left alone to keep it skin. On a gloved hand, slot 0 takes the glove colour
        // and slot 1 stays skin.
        if (p.slot != 1) mesh.materials[static_cast<size_t>(p.slot)] = ColorOf(role);
        // Mirroring flips x only. The limb rows all have x at 0, so left and right pieces
        // currently share the same centres.
        Vector3 center(mirror ? -p.center.x : p.center.x, p.center.y, p.center.z);
        mesh.pieces.push_back({p.shape, center * s, Quaternion::identity(), p.size * s, p.slot});
    };
    // The first pass adds the central and left bones, 11 meshes; the second adds the 6 right limb
    // bones, giving one mesh for each of the 17 bones.
    for (bool right : {false, true})
        for (const PartSpec& p : Parts) {
            if (right && Mirror(p.bone) == p.bone) continue;
            add(right ? Mirror(p.bone) : p.bone, p, right);
        }
    // Leaving here rather than earlier means the meshes are recorded even when nothing is drawn.
    if (!visuals) return;
    // Authored bones are dressed too; a bone that already wears its mesh (a copy) is left alone.
    for (const RigMesh& mesh : _meshes) {
        // A mesh stores only its bone's name, so the enum value is found again by comparing names;
        // reaching LastBone means no match.
        int i = 0;
        while (i < static_cast<int>(B::LastBone) && HumanBoneName(static_cast<B>(i)) != mesh.bone)
            ++i;
        Transform* t = i < static_cast<int>(B::LastBone) ? GetBone(static_cast<B>(i)) : nullptr;
        // The worn mesh is recognised by its name below the bone, which is what makes repeated
        // builds add nothing twice.
        if (t && !t->Find(mesh.name)) RigVisuals::Add(*t, mesh);
    }
}

} // namespace engine

// The recorded meshes are not registered, since Build derives them from these fields.
ENGINE_REFLECT(engine::HumanoidRig) {
    using engine::HumanoidRig;
    type.Field("height", &HumanoidRig::height);
    type.Field("shirtColor", &HumanoidRig::shirtColor);
    type.Field("shortsColor", &HumanoidRig::shortsColor);
    type.Field("socksColor", &HumanoidRig::socksColor);
    type.Field("skinColor", &HumanoidRig::skinColor);
    type.Field("bootsColor", &HumanoidRig::bootsColor);
    type.Field("hairColor", &HumanoidRig::hairColor);
    type.Field("gloves", &HumanoidRig::gloves);
    type.Field("glovesColor", &HumanoidRig::glovesColor);
    type.Field("dribblePoint", &HumanoidRig::dribblePoint);
    type.Field("visuals", &HumanoidRig::visuals);
}
