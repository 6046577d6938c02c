// The animator's passes after the pose: root motion (applied, or taken over by a component) and
// two-bone inverse kinematics on the humanoid rig.
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/HumanoidRig.h"
#include "engine/scene/Reflect.h"
#include "support/EngineTest.h"

using namespace engine;
using nlohmann::json;

namespace animator_passes_test {

/// Sets one IK goal in every IK pass, and remembers where the goal stood before it was set.
class Reacher : public Component {
public:
    AvatarIKGoal goal = AvatarIKGoal::LeftFoot;
    Vector3 target;
    float weight = 1;
    bool rotate = false;
    Quaternion rotation;
    bool active = true;
    Vector3 seenBefore;
    std::vector<int> layers;

    void OnAnimatorIK(int layer) override {
        // Recorded before the active check, so passes in which no goal is set count too.
        layers.push_back(layer);
        Animator* a = GetComponent<Animator>();
        // Must be read before SetIKPosition, or it would return the target instead of the animated
        // position.
        seenBefore = a->GetIKPosition(goal);
        if (!active) return;
        a->SetIKPosition(goal, target);
        a->SetIKPositionWeight(goal, weight);
        if (rotate) {
            a->SetIKRotation(goal, rotation);
            a->SetIKRotationWeight(goal, 1);
        }
    }
};

/// Takes over the root-motion pass: adds up the travel and applies it only when told to.
class Mover : public Component {
public:
    bool apply = false;
    Vector3 travelled;
    void OnAnimatorMove() override {
        Animator* a = GetComponent<Animator>();
        travelled += a->deltaPosition();
        if (apply) a->ApplyBuiltinRootMotion();
    }
};

} // namespace animator_passes_test

ENGINE_REFLECT(animator_passes_test::Mover) {
    type.Field("apply", &animator_passes_test::Mover::apply);
}

namespace {

using animator_passes_test::Mover;
using animator_passes_test::Reacher;

// One layer with one state, no default state named and no transitions, so the clip given here
// plays for the whole test. Returns null after a recorded failure.
std::shared_ptr<AnimatorController> Controller(const json& clip) {
    json j = {{"layers", {{{"states", {{{"name", "Only"}, {"clip", clip}}}}}}}};
    auto c = AnimatorController::FromJson(j, "test.controller.json", ".");
    EXPECT_TRUE(c) << c.GetError().message;
    return c ? *c : nullptr;
}

class RootMotion : public testing_support::EngineTest {
protected:
    // The hips walk `metres` along +z over one second (and turn `yaw` degrees).
    Animator* Make(float metres, bool loop, float yaw = 0) {
        // Keys are time, x, y, z: 0.97 is the hips' height and metres the travel along z. Travel
        // and turn are two separate curves for the same bone.
        json clip = {{"length", 1},
                     {"loop", loop},
                     {"curves",
                      {{{"bone", "Hips"}, {"position", {{0, 0, 0.97, 0}, {1, 0, 0.97, metres}}}},
                       {{"bone", "Hips"}, {"euler", {{0, 0, 0, 0}, {1, 0, yaw, 0}}}}}}};
        object = SceneObject::Create("Walker");
        SceneObject* hips = SceneObject::Create("Hips");
        hips->transform().SetParent(&object->transform(), false);
        auto* a = object->AddComponent<Animator>();
        a->controller = Controller(clip);
        return a;
    }
    Transform& Hips() { return *object->transform().Find("Hips"); }
    SceneObject* object = nullptr;
};

TEST_F(RootMotion, OneMetreStepMovesTheObjectOneMetreAlongItsFacing) {
    Animator* a = Make(1, false);
    a->applyRootMotion = true;
    object->transform().SetPosition({2, 0, 3});
    object->transform().SetRotation(Quaternion::Euler(0, 90, 0)); // facing +x
    // Running past the one-second clip shows that a one-shot adds no travel once it has ended.
    // Turned to face +x, the metre along the clip's z takes x from 2 to 3 and leaves z at 3.
    RunSeconds(1.5);
    Vector3 p = object->transform().position();
    EXPECT_NEAR(p.x, 3, 1e-3f);
    EXPECT_NEAR(p.y, 0, 1e-6f);
    EXPECT_NEAR(p.z, 3, 1e-3f);
    EXPECT_NEAR(Hips().localPosition().z, 0, 1e-6f) << "the travel left the pose";
    EXPECT_NEAR(Hips().localPosition().y, 0.97f, 1e-6f) << "height stays in the pose";
}

TEST_F(RootMotion, LoopsKeepAddingTravelAndTurn) {
    Animator* a = Make(1, true, 20);
    a->applyRootMotion = true;
    RunSeconds(2.5);
    // 2.5 cycles of 1 m and 20 degrees: the path curves, so compare the turn and the distance walked.
    EXPECT_NEAR(object->transform().eulerAngles().y, 50, 0.1f);
    // On a straight line it would be 2.5 m; with the path bent through 50 degrees the direct
    // distance is about 2.4. If a wrap were read as a jump back from 1 m to 0, each finished cycle
    // would cancel out and about 0.5 m would remain.
    EXPECT_GT(object->transform().position().Magnitude(), 2.3f);
    EXPECT_NEAR(Quaternion::Angle(Hips().localRotation(), Quaternion::identity()), 0, 0.01f)
        << "the turn went to the object";
}

TEST_F(RootMotion, WithoutRootMotionTheHipsCarryTheTravel) {
    Make(1, false);
    RunSeconds(1.5);
    EXPECT_EQ(object->transform().position(), Vector3());
    EXPECT_NEAR(Hips().localPosition().z, 1, 1e-6f);
}

TEST_F(RootMotion, AComponentWithOnAnimatorMoveTakesOverThePass) {
    Animator* a = Make(1, false);
    a->applyRootMotion = true;
    auto* mover = object->AddComponent<Mover>();
    RunSeconds(1.5);
    EXPECT_EQ(object->transform().position(), Vector3()) << "not applied by the animator";
    EXPECT_NEAR(mover->travelled.z, 1, 1e-3f);
    EXPECT_NEAR(Hips().localPosition().z, 0, 1e-6f) << "the pose is in place all the same";

    // The second half needs a new context; Make then points object at the new walker, and a and
    // mover are replaced as well before they are used again.
    NewContext();
    a = Make(1, false); // no applyRootMotion: the override alone asks for root motion
    mover = object->AddComponent<Mover>();
    mover->apply = true;
    RunSeconds(1.5);
    EXPECT_NEAR(object->transform().position().z, 1, 1e-3f);
}

class FootIK : public testing_support::EngineTest {
protected:
    // A footballer rig standing with slightly bent knees, with a Reacher for one goal.
    Animator* Make(Vector3 position = {}, float yaw = 0) {
        // Each curve has a single key, so the pose is the same in every frame. The tests rely on
        // this when they compare a later frame with positions read after the first one.
        json clip = {{"length", 1},
                     {"curves",
                      {{{"bone", "LeftUpperLeg"}, {"euler", {{0, -12, 0, 0}}}},
                       {{"bone", "LeftLowerLeg"}, {"euler", {{0, 20, 0, 0}}}},
                       {{"bone", "RightUpperLeg"}, {"euler", {{0, -12, 0, 0}}}},
                       {{"bone", "RightLowerLeg"}, {"euler", {{0, 20, 0, 0}}}},
                       {{"bone", "LeftLowerArm"}, {"euler", {{0, -30, 0, 0}}}},
                       {{"bone", "RightLowerArm"}, {"euler", {{0, -30, 0, 0}}}}}}};
        object = SceneObject::Create("Keeper");
        object->transform().SetPosition(position);
        object->transform().SetRotation(Quaternion::Euler(0, yaw, 0));
        object->AddComponent<HumanoidRig>();
        auto* a = object->AddComponent<Animator>();
        a->controller = Controller(clip);
        reacher = object->AddComponent<Reacher>();
        // Inactive for the first frame, so that tests can read the unaltered pose and build their
        // targets from it. The pass still runs and adds one entry to the reacher's layers.
        reacher->active = false;
        RunFrames(1); // the animated pose, untouched
        return a;
    }
    Reacher* reacher = nullptr;
    SceneObject* object = nullptr;
};

TEST_F(FootIK, ReachableGoalsAreMetWithinACentimetre) {
    struct Case {
        AvatarIKGoal goal;
        HumanBodyBones end;
        Vector3 offset; // from the animated end, in the character's frame
    };
    const Case cases[] = {
        {AvatarIKGoal::LeftFoot, HumanBodyBones::LeftFoot, {0.05f, 0.15f, 0.10f}},
        {AvatarIKGoal::RightFoot, HumanBodyBones::RightFoot, {0, 0.05f, 0.2f}},
        {AvatarIKGoal::RightFoot, HumanBodyBones::RightFoot, {0, 0.35f, -0.1f}},
        {AvatarIKGoal::LeftHand, HumanBodyBones::LeftHand, {-0.1f, 0.3f, 0.3f}},
        {AvatarIKGoal::RightHand, HumanBodyBones::RightHand, {0.2f, 0.5f, 0.2f}},
    };
    for (const Case& k : cases) {
        NewContext();
        // Away from the origin and turned by 35 degrees, so a solver that mixed up world and local
        // space would miss the target.
        Animator* a = Make({1, 0.5f, -2}, 35);
        Transform* end = a->GetBoneTransform(k.end);
        ASSERT_TRUE(end);
        // A copy taken before the goal is switched on; the next frame moves the end itself.
        Vector3 start = end->position();
        reacher->goal = k.goal;
        reacher->target = start + object->transform().rotation() * k.offset;
        reacher->active = true;
        RunFrames(1);
        EXPECT_LT(Vector3::Distance(end->position(), reacher->target), 0.01f)
            << "goal " << static_cast<int>(k.goal) << " offset " << k.offset.x << "," << k.offset.y << ","
            << k.offset.z;
        EXPECT_LT(Vector3::Distance(reacher->seenBefore, start), 1e-4f)
            << "the goal starts at the animated end";
    }
}

TEST_F(FootIK, KneesStillBendForwardAndFarGoalsStraightenTheLeg) {
    Animator* a = Make();
    Transform* hip = a->GetBoneTransform(HumanBodyBones::LeftUpperLeg);
    Transform* knee = a->GetBoneTransform(HumanBodyBones::LeftLowerLeg);
    Transform* foot = a->GetBoneTransform(HumanBodyBones::LeftFoot);
    reacher->target = foot->position() + Vector3(0, 0.3f, 0);
    reacher->active = true;
    RunFrames(1);
    // Lifting the foot by 0.3 m brings it closer to the hip, so the knee has to leave the line
    // between them. The character is not turned, so forward is +z, and the knee must be more than
    // 0.1 m ahead of the midpoint.
    Vector3 mid = (hip->position() + foot->position()) * 0.5f;
    EXPECT_GT(knee->position().z - mid.z, 0.1f) << "a raised foot pushes the knee forward";

    // About 3 m from the hip, far beyond the leg's 0.82 m. The goal cannot be met, so the leg
    // should be stretched to its full length in the goal's direction.
    reacher->target = hip->position() + Vector3(0, -3, 0.5f);
    RunFrames(1);
    const float legLength = 0.43f + 0.39f;
    Vector3 toFoot = foot->position() - hip->position();
    EXPECT_NEAR(toFoot.Magnitude(), legLength, 2e-3f);
    EXPECT_LT(Vector3::Angle(toFoot, reacher->target - hip->position()), 0.5f) << "pointing at the goal";
}

TEST_F(FootIK, RotationGoalTurnsTheFootAndGoalsLastOnePass) {
    Animator* a = Make();
    Transform* foot = a->GetBoneTransform(HumanBodyBones::LeftFoot);
    const Vector3 animated = foot->position();
    const Quaternion tilt = Quaternion::Euler(-15, 0, 10);
    reacher->target = animated + Vector3(0, 0.1f, 0);
    reacher->rotate = true;
    reacher->rotation = tilt;
    reacher->active = true;
    RunFrames(1);
    EXPECT_LT(Quaternion::Angle(foot->rotation(), tilt), 0.1f);
    reacher->active = false; // nothing set in this pass: the pose is the animation's again
    RunFrames(1);
    EXPECT_LT(Vector3::Distance(foot->position(), animated), 1e-4f);
    // One pass in Make, while the reacher was inactive, and two in this test, with a single layer
    // each: three entries.
    EXPECT_EQ(reacher->layers.size(), 3u) << "one IK call per layer per frame";
}

TEST_F(FootIK, HalfWeightGoesHalfway) {
    Animator* a = Make();
    Transform* foot = a->GetBoneTransform(HumanBodyBones::RightFoot);
    Vector3 animated = foot->position();
    reacher->goal = AvatarIKGoal::RightFoot;
    reacher->target = animated + Vector3(0, 0.2f, 0.1f);
    reacher->weight = 0.5f;
    reacher->active = true;
    // Several frames show that each pass starts from the animated pose again. Blending from the
    // previous result would creep on to 0.75 and then 0.875 of the way, while the expected offset
    // is half of (0, 0.2, 0.1).
    RunFrames(3);
    EXPECT_LT(Vector3::Distance(foot->position(), animated + Vector3(0, 0.1f, 0.05f)), 0.01f);
}

} // namespace
