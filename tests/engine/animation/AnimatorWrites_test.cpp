// What the animator writes back to the bones each frame: only what changed, yet always the pose the
// clip and the passes make, whoever touched the bones in between; and the components that take
// over root motion as they come, go, wake and sleep.
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/HumanoidRig.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "support/EngineTest.h"

#include <cstring>

using namespace engine;
using nlohmann::json;

namespace animator_writes_test {

/// Pulls the left foot to a fixed goal in every IK pass.
class FootPuller : public Component {
public:
    Vector3 goal;
    void OnAnimatorIK(int) override {
        Animator* a = GetComponent<Animator>();
        a->SetIKPosition(AvatarIKGoal::LeftFoot, goal);
        a->SetIKPositionWeight(AvatarIKGoal::LeftFoot, 1);
        a->SetIKRotation(AvatarIKGoal::LeftFoot, Quaternion::Euler(20, 0, 0));
        a->SetIKRotationWeight(AvatarIKGoal::LeftFoot, 1);
    }
};

/// Takes the root motion over and counts the travel it was handed.
class Taker : public Component {
public:
    float travelled = 0;
    void OnAnimatorMove() override { travelled += GetComponent<Animator>()->deltaPosition().z; }
};

} // namespace animator_writes_test

ENGINE_REFLECT(animator_writes_test::Taker) {}

namespace {

using animator_writes_test::FootPuller;
using animator_writes_test::Taker;

template <class T> bool BitsMatch(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

std::shared_ptr<AnimatorController> StillController(const json& clip) {
    json j = {{"layers", {{{"states", {{{"name", "Only"}, {"clip", clip}}}}}}}};
    auto c = AnimatorController::FromJson(j, "test.controller.json", ".");
    EXPECT_TRUE(c) << c.GetError().message;
    return c ? *c : nullptr;
}

class AnimatorWrites : public testing_support::EngineTest {
protected:
    // A footballer rig holding a still pose (one key per curve) while the right forearm swings.
    Animator* Make() {
        json clip = {{"length", 1},
                     {"loop", true},
                     {"curves",
                      {{{"bone", "Hips"}, {"position", {{0, 0, 0.95, 0}}}},
                       {{"bone", "LeftUpperLeg"}, {"euler", {{0, -12, 0, 0}}}},
                       {{"bone", "LeftLowerLeg"}, {"euler", {{0, 20, 0, 0}}}},
                       {{"bone", "RightLowerArm"}, {"euler", {{0, -30, 0, 0}, {1, 30, 0, 0}}}}}}};
        object = SceneObject::Create("Player");
        rig = object->AddComponent<HumanoidRig>();
        auto* a = object->AddComponent<Animator>();
        a->controller = StillController(clip);
        RunFrames(2);
        return a;
    }
    Transform& Bone(HumanBodyBones b) { return *rig->GetBone(b); }

    SceneObject* object = nullptr;
    HumanoidRig* rig = nullptr;
};

TEST_F(AnimatorWrites, BonesThatHoldStillKeepTheirStampWhileMovingOnesChange) {
    Make();
    const uint64_t leg = Bone(HumanBodyBones::LeftLowerLeg).worldStamp();
    const uint64_t hand = Bone(HumanBodyBones::LeftHand).worldStamp(); // no curve: held at rest
    const uint64_t arm = Bone(HumanBodyBones::RightLowerArm).worldStamp();
    RunFrames(3);
    EXPECT_EQ(Bone(HumanBodyBones::LeftLowerLeg).worldStamp(), leg);
    EXPECT_EQ(Bone(HumanBodyBones::LeftHand).worldStamp(), hand);
    EXPECT_NE(Bone(HumanBodyBones::RightLowerArm).worldStamp(), arm);
}

// Whatever moved a bone between frames (a script, last frame's IK), the next frame puts the pose
// back bit for bit: a skipped write must never keep someone else's value.
TEST_F(AnimatorWrites, BonesMovedBetweenFramesGetThePoseBackExactly) {
    Make();
    struct Case {
        HumanBodyBones bone;
        const char* what;
    };
    const Case cases[] = {{HumanBodyBones::LeftLowerLeg, "driven by a curve"},
                          {HumanBodyBones::Hips, "driven by a position curve"},
                          {HumanBodyBones::LeftHand, "held at rest"}};
    for (const Case& c : cases) {
        Transform& t = Bone(c.bone);
        const Vector3 p = t.localPosition();
        const Quaternion q = t.localRotation();
        t.SetLocalPosition(p + Vector3(0.1f, 0, 0));
        t.SetLocalRotation(Quaternion::Euler(0, 45, 0) * q);
        RunFrames(1);
        EXPECT_TRUE(BitsMatch(t.localPosition(), p)) << c.what;
        EXPECT_TRUE(BitsMatch(t.localRotation(), q)) << c.what;
    }
}

TEST_F(AnimatorWrites, FootIKStartsFromTheAnimatedPoseEveryFrame) {
    Make();
    const Vector3 animated = Bone(HumanBodyBones::LeftFoot).position();
    auto* puller = object->AddComponent<FootPuller>();
    puller->goal = animated + Vector3(0.05f, 0.1f, 0.08f);
    RunFrames(1);
    const Quaternion upper = Bone(HumanBodyBones::LeftUpperLeg).localRotation();
    const Quaternion foot = Bone(HumanBodyBones::LeftFoot).localRotation();
    EXPECT_LT(Vector3::Distance(Bone(HumanBodyBones::LeftFoot).position(), puller->goal), 0.01f);
    RunFrames(3);
    EXPECT_TRUE(BitsMatch(Bone(HumanBodyBones::LeftUpperLeg).localRotation(), upper)) << "no drift";
    EXPECT_TRUE(BitsMatch(Bone(HumanBodyBones::LeftFoot).localRotation(), foot)) << "no drift";
    puller->SetEnabled(false);
    RunFrames(1);
    EXPECT_LT(Vector3::Distance(Bone(HumanBodyBones::LeftFoot).position(), animated), 1e-5f)
        << "without IK the foot is back where the clip has it";
}

// The components that take root motion over are looked up again as they come and go.
TEST_F(AnimatorWrites, RootMotionFollowsTakersAsTheyComeGoWakeAndSleep) {
    json walk = {{"length", 1},
                 {"loop", true},
                 {"curves", {{{"bone", "Hips"}, {"position", {{0, 0, 0.97, 0}, {1, 0, 0.97, 1}}}}}}};
    object = SceneObject::Create("Walker");
    SceneObject* hips = SceneObject::Create("Hips");
    hips->transform().SetParent(&object->transform(), false);
    auto* a = object->AddComponent<Animator>();
    a->controller = StillController(walk);
    a->applyRootMotion = true;
    auto z = [&] { return object->transform().position().z; };

    RunSeconds(0.5);
    const float alone = z();
    EXPECT_GT(alone, 0.4f) << "the animator moves the object itself";

    auto* taker = object->AddComponent<Taker>();
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(z(), alone) << "a taker added later holds the object still";
    EXPECT_GT(taker->travelled, 0.4f);

    taker->SetEnabled(false);
    RunSeconds(0.5);
    EXPECT_GT(z(), alone + 0.4f) << "asleep, it leaves the pass to the animator";
    const float resumed = z();

    taker->SetEnabled(true);
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(z(), resumed) << "awake again, it takes over again";

    Destroy(taker);
    RunSeconds(0.5);
    EXPECT_GT(z(), resumed + 0.4f) << "destroyed, the animator moves the object again";
}

// Characters playing one clip in step share its samples; each still gets its rotation on its own
// rest's side (a rest given as -q turns the written rotation over), and one that falls out of step
// gets its own time.
TEST_F(AnimatorWrites, CharactersInStepShareSamplesYetEachKeepsItsOwnSideAndTime) {
    Animator* first = Make();
    HumanoidRig* firstRig = rig;
    Animator* second = Make();
    second->controller = first->controller;
    Transform& arm = Bone(HumanBodyBones::RightLowerArm);
    const Quaternion q = arm.localRotation();
    arm.SetLocalRotation(Quaternion(-q.x, -q.y, -q.z, -q.w));
    second->Rebind();
    first->Play("Only", 0, 0.25f);
    second->Play("Only", 0, 0.25f);
    Transform& firstArm = *firstRig->GetBone(HumanBodyBones::RightLowerArm);
    for (int frame = 0; frame < 3; ++frame) {
        RunFrames(1);
        const Quaternion a = firstArm.localRotation(), b = arm.localRotation();
        EXPECT_LT(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w, -0.999f) << "frame " << frame;
        EXPECT_NEAR(a.x, -b.x, 1e-6f);
        EXPECT_NEAR(a.w, -b.w, 1e-6f);
    }
    second->speed = 0;
    RunFrames(12);
    EXPECT_LT(std::abs(Quaternion::Dot(firstArm.localRotation(), arm.localRotation())), 0.999f)
        << "the frozen one keeps its own time while the other swings on";
}

} // namespace
