// The character and ball builders: which bones they make, where, what they wear, and that they never
// build twice.
#include "engine/animation/Animator.h"
#include "engine/animation/BallRig.h"
#include "engine/animation/HumanoidRig.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneLoader.h"

#include "support/EngineTest.h"
#include <fstream>

using namespace engine;

namespace rigs_test {
/// Scene data pointing into a rig, as a catch sensor's owner does.
class HandHolder : public Component {
public:
    // Filled from the scene file: the object id in "ref" picks the object and "path" leads down to
    // the bone.
    Ref<Transform> hand;
};
} // namespace rigs_test

// The field name must match the "hand" key in the scene JSON below, or the reference would not be
// filled.
ENGINE_REFLECT(rigs_test::HandHolder) {
    type.Field("hand", &rigs_test::HandHolder::hand);
}

namespace {

class Rigs : public testing_support::EngineTest {};

// Counts the root as well as its descendants, so a skeleton built twice gives 2 where a plain Find
// would still return a single match and hide it.
int CountNamed(const Transform& root, const std::string& name) {
    int n = root.sceneObject().name() == name ? 1 : 0;
    for (Transform* c : root.children())
        n += CountNamed(*c, name);
    return n;
}

TEST_F(Rigs, FootballerSkeletonHasEveryBoneInProportion) {
    SceneObject* o = SceneObject::Create("Footballer");
    auto* rig = o->AddComponent<HumanoidRig>();
    auto* animator = o->AddComponent<Animator>();
    // LastBone marks the end of the enum and is not a bone itself, so the loop stops before it.
    for (int b = 0; b < static_cast<int>(HumanBodyBones::LastBone); ++b) {
        auto bone = static_cast<HumanBodyBones>(b);
        Transform* t = rig->GetBone(bone);
        ASSERT_TRUE(t) << HumanBoneName(bone);
        // Compares pointers: the animator must use the very transform the rig made, not another of
        // the same name.
        EXPECT_EQ(animator->GetBoneTransform(bone), t);
        EXPECT_EQ(CountNamed(o->transform(), std::string(HumanBoneName(bone))), 1);
    }
    EXPECT_TRUE(animator->IsHuman());
    auto y = [&](HumanBodyBones b) { return rig->GetBone(b)->position().y; };
    EXPECT_NEAR(y(HumanBodyBones::Hips), 0.97f, 1e-4f);
    EXPECT_NEAR(y(HumanBodyBones::LeftFoot), 0.08f, 1e-4f) << "ankles above the sole";
    // The crown lies 0.22 m above the head joint, so the joint is expected near 1.60 m.
    EXPECT_NEAR(y(HumanBodyBones::Head) + 0.10f + 0.12f, 1.82f, 0.03f) << "about 1.8 m tall";
    EXPECT_LT(rig->GetBone(HumanBodyBones::LeftHand)->position().x, 0) << "left is -x when facing +z";
    EXPECT_GT(rig->GetBone(HumanBodyBones::RightUpperLeg)->position().x, 0);
    EXPECT_EQ(rig->GetBone(HumanBodyBones::LeftFoot)->parent(), rig->GetBone(HumanBodyBones::LeftLowerLeg));
}

TEST_F(Rigs, HeightScalesTheSkeleton) {
    SceneObject* o = SceneObject::Create("Tall");
    // Kept inactive while the height is set, because the skeleton is built on activation and would
    // otherwise take the default height.
    o->SetActive(false);
    auto* rig = o->AddComponent<HumanoidRig>();
    rig->height = 2.0f;
    o->SetActive(true);
    // Scaled from the 0.97 m hips of a 1.8 m figure: 0.97 * 2 / 1.8 is about 1.078 m.
    EXPECT_NEAR(rig->GetBone(HumanBodyBones::Hips)->position().y, 0.97f * 2.0f / 1.8f, 1e-4f);
}

TEST_F(Rigs, PartsWearTheKitWithTheSkinOnTheSecondSlot) {
    SceneObject* o = SceneObject::Create("Keeper");
    o->SetActive(false);
    auto* rig = o->AddComponent<HumanoidRig>();
    rig->gloves = true;
    rig->shirtColor = Color(0, 1, 0);
    o->SetActive(true);
    ASSERT_EQ(rig->meshes().size(), 17u) << "one per bone";
    bool sawGlove = false, sawShirt = false;
    for (const RigMesh& m : rig->meshes()) {
        // Must stop the test on failure, since the next line reads slot 1.
        ASSERT_GE(m.materials.size(), 2u) << m.name;
        EXPECT_EQ(m.materials[1], rig->skinColor) << m.name;
        ASSERT_FALSE(m.pieces.empty()) << m.name;
        EXPECT_EQ(m.pieces[0].slot, 0) << m.name;
        for (const auto& p : m.pieces)
            EXPECT_LT(p.slot, static_cast<int>(m.materials.size())) << m.name;
        // If no mesh had this name the flag would stay false, so a renamed mesh fails the test
        // instead of skipping the check.
        if (m.name == "LeftHand Mesh") sawGlove = m.materials[0] == rig->glovesColor;
        if (m.name == "Chest Mesh") sawShirt = m.materials[0] == Color(0, 1, 0);
    }
    EXPECT_TRUE(sawGlove);
    EXPECT_TRUE(sawShirt);
}

TEST_F(Rigs, BonesWearMeshRenderersWithTheSkinOnSlotOne) {
    SceneObject* o = SceneObject::Create("Footballer");
    auto* rig = o->AddComponent<HumanoidRig>();
    auto renderers = o->GetComponentsInChildren<MeshRenderer>();
    ASSERT_EQ(renderers.size(), 17u);
    for (MeshRenderer* r : renderers) {
        ASSERT_GE(r->materials.size(), 2u) << r->sceneObject().name();
        EXPECT_EQ(r->materials[1].color, rig->skinColor) << r->sceneObject().name();
    }
    // The sleeve is the upper arm's main shape and the bare arm below it rides along in slot 1.
    auto* arm = rig->GetBone(HumanBodyBones::RightUpperArm)->Find("RightUpperArm Mesh");
    ASSERT_TRUE(arm);
    auto* r = arm->sceneObject().GetComponent<MeshRenderer>();
    EXPECT_EQ(r->shape, PrimitiveShape::Capsule);
    EXPECT_EQ(r->materials[0].color, rig->shirtColor);
    // The main shape is not counted among the parts, so the single entry is the bare arm.
    ASSERT_EQ(r->parts.size(), 1u);
    EXPECT_EQ(r->parts[0].slot, 1);
    // Capsules are two units tall: the 0.17 m sleeve is scaled by 0.085.
    EXPECT_NEAR(arm->localScale().y, 0.085f, 1e-5f);
    // The part's position is in the scaled space of the mesh, so it is taken to world space before
    // being compared with a point 0.17 m below the shoulder joint.
    EXPECT_NEAR(arm->TransformPoint(r->parts[0].position).y,
                rig->GetBone(HumanBodyBones::RightUpperArm)->position().y - 0.17f, 1e-4f);
    SceneObject* copy = Instantiate(*o);
    EXPECT_EQ(copy->GetComponentsInChildren<MeshRenderer>().size(), 17u) << "a copy is not dressed twice";
}

TEST_F(Rigs, CopiesAndRebuildsKeepOneSkeleton) {
    SceneObject* o = SceneObject::Create("Footballer");
    o->SetActive(false);
    auto* rig = o->AddComponent<HumanoidRig>();
    rig->dribblePoint = true;
    o->SetActive(true);
    // A second build on a finished skeleton must reuse the bones and the dribble point; the copy
    // made next must do the same with the ones it was cloned with.
    rig->Build();
    SceneObject* copy = Instantiate(*o);
    for (SceneObject* x : {o, copy}) {
        EXPECT_EQ(CountNamed(x->transform(), "LeftFoot"), 1) << x->name();
        EXPECT_EQ(CountNamed(x->transform(), HumanoidRig::DribblePointName), 1) << x->name();
    }
    Vector3 dribble = copy->transform().Find(HumanoidRig::DribblePointName)->localPosition();
    EXPECT_GT(dribble.z, 0.3f) << "the dribble point sits ahead of the feet";
}

TEST_F(Rigs, SceneDataCanPointAtAuthoredBonesAndTheRigBuildsTheRest) {
    std::string path = TempDir() + "/Keeper.scene.json";
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before BuildScene reads it.
    std::ofstream(path) << R"({ "objects": [
        { "template": "templates/Goalkeeper Model.template.json", "id": 1 },
        { "name": "Sensor", "components": [ { "type": "rigs_test::HandHolder",
            "hand": { "ref": 1, "path": "Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand" } } ] } ] })";
    auto built = SceneLoader::BuildScene(path, nullptr);
    ASSERT_TRUE(built) << built.GetError().at(0).ToString();
    const std::vector<SceneObject*>& roots = *built;
    // Building the scene and waking its objects are separate steps: the rig adds the bones the
    // template lacks once its object is brought to life. Roots come in file order, so 0 is the
    // keeper and 1 the sensor.
    for (SceneObject* r : roots)
        World::Get().BringToLife(*r);
    SceneObject* keeper = roots[0];
    auto* animator = keeper->GetComponent<Animator>();
    Transform* hand = roots[1]->GetComponent<rigs_test::HandHolder>()->hand.Get();
    ASSERT_TRUE(hand);
    // The reference was made to the authored bone; the same pointer here shows that the rig took
    // that bone over instead of making a second one.
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::RightHand), hand);
    EXPECT_TRUE(animator->IsHuman()) << "the legs, neck and head were built around the authored arms";
    for (const char* bone : {"RightHand", "Chest", "LeftFoot", "Head"})
        EXPECT_EQ(CountNamed(keeper->transform(), bone), 1) << bone;
    EXPECT_NEAR(hand->position().y, 0.93f, 1e-4f);
}

TEST_F(Rigs, BallHasASpinBoneWithPatches) {
    SceneObject* ball = SceneObject::Create("Ball");
    SceneObject* model = SceneObject::Create("Model");
    // The model is a child of the ball, as the rig adds its spin bone under the object it sits on.
    model->transform().SetParent(&ball->transform(), false);
    auto* rig = model->AddComponent<BallRig>();
    ASSERT_TRUE(model->transform().Find(BallRig::SpinBoneName));
    // One ball plus six patches. The renderer below lists 6 parts because the first piece is its
    // main shape.
    EXPECT_EQ(rig->mesh().pieces.size(), 7u);
    EXPECT_FLOAT_EQ(rig->mesh().pieces[0].size.x, 0.22f);
    auto renderers = model->GetComponentsInChildren<MeshRenderer>();
    ASSERT_EQ(renderers.size(), 1u);
    EXPECT_EQ(renderers[0]->parts.size(), 6u) << "the patches";
    rig->Build();
    // Counted from the ball downwards, so a second spin bone at either level would show.
    EXPECT_EQ(CountNamed(ball->transform(), BallRig::SpinBoneName), 1);
}

} // namespace
