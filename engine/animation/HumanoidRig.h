#pragma once

#include "engine/animation/HumanBodyBones.h"
#include "engine/animation/RigMesh.h"
#include "engine/animation/RigRole.h"
#include "engine/core/Color.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {

/// Builds a footballer's skeleton below its object when it is created: hips, spine, chest, neck,
/// head, arms, hands, legs and feet as child objects named after their roles, in a footballer's
/// proportions (`height` tall, feet on the object's origin, facing +z), each dressed with simple
/// meshes in the kit colours. Bones the object already has are kept (and dressed if bare), so copies
/// are left alone and scene data that must point at a bone (a hand for a catch sensor, the dribble
/// marker) authors that bone and its parents, at RestOffset, and the builder adds the rest. Every
/// rest rotation is the identity: limbs hang along -y from their joints.
class HumanoidRig : public Component {
public:
    float height = 1.8f;
    Color shirtColor{0.80f, 0.08f, 0.10f};
    Color shortsColor{0.95f, 0.95f, 0.95f};
    Color socksColor{0.80f, 0.08f, 0.10f};
    Color skinColor{0.87f, 0.66f, 0.52f};
    Color bootsColor{0.08f, 0.08f, 0.08f};
    Color hairColor{0.16f, 0.10f, 0.06f};
    /// Goalkeepers wear gloves on their hands.
    bool gloves = false;
    Color glovesColor{0.95f, 0.85f, 0.15f};
    /// Adds the "DribblePoint" marker the run and kick clips move in front of the leading foot.
    bool dribblePoint = false;
    /// Dress the bones with meshes (when the renderer is built in).
    bool visuals = true;

    static constexpr const char* DribblePointName = "DribblePoint";

    void OnCreate() override;
    /// Adds whatever bones (and their meshes) are missing. Safe to call again.
    void Build();
    /// The bone object for a role, or null.
    Transform* GetBone(HumanBodyBones bone) const;
    /// The meshes the bones wear, one per bone, as recorded by the last Build (also without a
    /// renderer). Slot 0 is the main piece's colour (kit, hair, boots), slot 1 always the skin.
    const std::vector<RigMesh>& meshes() const { return _meshes; }
    /// The colour a part of `role` wears with this rig's kit.
    Color ColorOf(RigRole role) const;
    /// Where a bone's joint sits relative to its parent bone (the object for the hips), for `height`.
    static Vector3 RestOffset(HumanBodyBones bone, float height);
    static HumanBodyBones ParentOf(HumanBodyBones bone);

private:
    std::vector<RigMesh> _meshes;
};

} // namespace engine
