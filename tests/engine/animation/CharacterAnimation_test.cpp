// The characters' controllers and clips as the game uses them: the parameter names its components
// set, the clip events they answer, and motions that look like what they name.
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorDemoScript.h"
#include "engine/animation/HumanoidRig.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneLoader.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

using namespace engine;
using testing::ElementsAre;

namespace character_animation_test {

// Spawns character and ball models from their templates, drives the animators with the parameters
// gameplay sets, steps time and checks states, bone positions and clip events. The Receiver that
// Spawn adds to the model writes the name of an arriving event to this global list, so a test can
// compare the exact order. The list outlives a single test, so the fixture empties it in SetUp,
// and tests empty it again between phases. Parameters set between two runs of frames are seen
// together by the next update, which is why related ones are set back to back.
std::vector<std::string> heard;

/// Stands in for the game's receivers of the footballer's and goalkeeper's clip events.
class Receiver : public Component {
public:
    // Off by default, so the event is merely noted; the final shot test turns it on before firing
    // the trigger.
    bool freezeOnFinalShot = false;
    void Note(const char* what) { heard.push_back(what); }
    void OnPlayerHasStartedToShoot() { Note("OnPlayerHasStartedToShoot"); }
    void OnPlayerShoot() { Note("OnPlayerShoot"); }
    void OnPlayerIsAboutToFinalShoot() {
        Note("OnPlayerIsAboutToFinalShoot");
        // Stops the clip from inside its own event, so the pose stays at the moment of the event
        // until the test sets speed back to 1. The Animator is found because Spawn puts this
        // component on the same object.
        if (freezeOnFinalShot) GetComponent<Animator>()->speed = 0;
    }
    void OnPlayerHasStartedToFinalShoot() { Note("OnPlayerHasStartedToFinalShoot"); }
    void OnPlayerHasFinalShotTheBall() { Note("OnPlayerHasFinalShotTheBall"); }
    void OnPlayerStep() { Note("OnPlayerStep"); }
    void ChestBumpFinish() { Note("ChestBumpFinish"); }
    void GoToIdleState() { Note("GoToIdleState"); }
};

} // namespace character_animation_test

// Registers the handlers by name. These strings are separate from the ones passed to Note: the
// tests compare what Note stored, so a handler renamed here must be renamed there too.
ENGINE_REFLECT(character_animation_test::Receiver) {
    using R = character_animation_test::Receiver;
    type.Operation("OnPlayerHasStartedToShoot", &R::OnPlayerHasStartedToShoot);
    type.Operation("OnPlayerShoot", &R::OnPlayerShoot);
    type.Operation("OnPlayerIsAboutToFinalShoot", &R::OnPlayerIsAboutToFinalShoot);
    type.Operation("OnPlayerHasStartedToFinalShoot", &R::OnPlayerHasStartedToFinalShoot);
    type.Operation("OnPlayerHasFinalShotTheBall", &R::OnPlayerHasFinalShotTheBall);
    type.Operation("OnPlayerStep", &R::OnPlayerStep);
    type.Operation("ChestBumpFinish", &R::ChestBumpFinish);
    type.Operation("GoToIdleState", &R::GoToIdleState);
}

namespace {

using character_animation_test::heard;
using character_animation_test::Receiver;
using Type = AnimatorController::ParameterType;

class CharacterAnimation : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        heard.clear();
    }

    // Returns null when the template does not load, so callers assert the result before using it.
    // The load is checked with EXPECT because gtest's ASSERT macros work only in functions
    // returning void. The new object is also kept in `object` for checks on its transform and tag.
    Animator* Spawn(const std::string& model) {
        std::string error;
        auto t = Assets::Load<Template>("templates/" + model + ".template.json", &error);
        EXPECT_TRUE(t) << error;
        if (!t) return nullptr;
        object = Instantiate(*t);
        object->AddComponent<Receiver>();
        return object->GetComponent<Animator>();
    }
    // Looks at the current state of layer 0. While a blend is running its target is still the next
    // state, so tests run past the blend before asking.
    static bool In(Animator* a, const char* state) { return a->GetCurrentAnimatorStateInfo(0).IsName(state); }
    // World position, so once root motion has moved the model the offset is included; compare two
    // bones to cancel it out.
    Vector3 Bone(Animator* a, HumanBodyBones b) { return a->GetBoneTransform(b)->position(); }
    /// The pose of a state at a point of its clip.
    void Pose(Animator* a, const char* state, float normalizedTime) {
        a->Play(state, 0, normalizedTime);
        // A zero step applies the state chosen by Play to the bones without advancing the clip;
        // bones read before it would still show the earlier pose.
        a->Update(0);
    }
    int Count(const std::string& name) {
        return static_cast<int>(std::count(heard.begin(), heard.end(), name));
    }

    SceneObject* object = nullptr;
};

// Checks that the listed parameters exist with the right type; extra ones in the controller pass.
// A missing name ends this helper through ASSERT_GE before the index is used, but the calling test
// carries on.
void ExpectParameters(const AnimatorController& c, std::vector<std::pair<std::string, Type>> expected) {
    for (const auto& [name, type] : expected) {
        int i = c.FindParameter(Animator::StringToHash(name));
        ASSERT_GE(i, 0) << name;
        EXPECT_EQ(c.parameters[static_cast<size_t>(i)].type, type) << name;
    }
}

// A state missing from layer 0 gives false, so a misspelt state name fails the caller's check.
// Behaviours are matched by type name as text, so their classes are not needed here.
bool StateHasBehaviour(const AnimatorController& c, const char* state, const char* type) {
    int s = c.FindState(0, Animator::StringToHash(state));
    if (s < 0) return false;
    for (const auto& b : c.layers[0].states[static_cast<size_t>(s)].behaviours)
        if (b.typeName == type) return true;
    return false;
}

TEST_F(CharacterAnimation, FootballerRunsKicksOnceAndReturns) {
    Animator* a = Spawn("Footballer Model");
    ASSERT_TRUE(a);
    ExpectParameters(*a->controller, {{"Is Running", Type::Bool},
                                      {"Is Waiting", Type::Bool},
                                      {"Shoot", Type::Trigger},
                                      {"Chest Bump", Type::Trigger},
                                      {"Final Shoot", Type::Trigger}});
    EXPECT_EQ(object->tag(), "CharacterGFX");
    Transform* dribble = object->transform().Find(HumanoidRig::DribblePointName);
    ASSERT_TRUE(dribble);
    a->SetBool("Is Running", true);
    RunSeconds(0.3);
    EXPECT_TRUE(In(a, "Run"));
    // The starting values lie outside the expected range on either side, so the first sample
    // replaces both.
    float nearest = 9, farthest = 0;
    // These 60 frames are the remaining second of the 1.3 s the footstep count below relies on;
    // change either duration and the expected 4 changes too.
    for (int i = 0; i < 60; ++i) {
        RunFrames(1);
        nearest = std::min(nearest, dribble->localPosition().z);
        farthest = std::max(farthest, dribble->localPosition().z);
    }
    EXPECT_GT(farthest - nearest, 0.1f) << "the run dribbles the ball ahead of the foot";
    EXPECT_EQ(Count("OnPlayerStep"), 4) << "a footstep at every landing: 1.3 s of 0.33 s steps";
    // Drops the footsteps, since the kick is compared with an exact list.
    heard.clear();

    a->SetBool("Is Running", false); // what the carrier's kick order does
    a->SetTrigger("Shoot");
    RunFrames(1);
    // One frame in, the blend has just begun, so Kick is still the next state and not the current
    // one.
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Kick"));
    RunSeconds(1.5);
    // An exact list: a footstep from the fading run, or a second kick, would fail it. The kick
    // clip lasts 0.62 s, so 1.5 s leaves room for a repeat to show up.
    EXPECT_THAT(heard, ElementsAre("OnPlayerHasStartedToShoot", "OnPlayerShoot"));
    EXPECT_TRUE(In(a, "Idle"));
}

TEST_F(CharacterAnimation, FootballerWaitsChestBumpsAndFinalShoots) {
    Animator* a = Spawn("Footballer Model");
    ASSERT_TRUE(a);
    EXPECT_TRUE(StateHasBehaviour(*a->controller, "Chest Bump", "PlayerCharacterChestBumpState"));
    a->SetBool("Is Waiting", true);
    RunSeconds(0.5);
    EXPECT_TRUE(In(a, "Waiting"));
    a->SetBool("Is Waiting", false); // what a catch does
    a->SetTrigger("Chest Bump");
    RunSeconds(0.5);
    EXPECT_TRUE(In(a, "Chest Bump"));
    RunSeconds(1.0);
    EXPECT_THAT(heard, ElementsAre("ChestBumpFinish"));
    EXPECT_TRUE(In(a, "Idle"));

    heard.clear();
    object->GetComponent<Receiver>()->freezeOnFinalShot = true;
    a->SetTrigger("Final Shoot");
    RunSeconds(1.0);
    // The list stops at the event that set the speed to zero, although a full second has run.
    ASSERT_THAT(heard, ElementsAre("OnPlayerHasStartedToShoot", "OnPlayerIsAboutToFinalShoot"));
    const float frozen = a->GetCurrentAnimatorStateInfo(0).normalizedTime;
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, frozen) << "the pause holds the pose";
    a->speed = 1;
    RunSeconds(2.0);
    // The two events from before the pause appear once, so resuming must not deliver the freezing
    // event again.
    EXPECT_THAT(heard, ElementsAre("OnPlayerHasStartedToShoot", "OnPlayerIsAboutToFinalShoot",
                                   "OnPlayerHasStartedToFinalShoot", "OnPlayerShoot",
                                   "OnPlayerHasFinalShotTheBall"));
    EXPECT_TRUE(In(a, "Idle"));
}

TEST_F(CharacterAnimation, FootballerMotionsLookLikeTheirNames) {
    Animator* a = Spawn("Footballer Model");
    ASSERT_TRUE(a);
    RunFrames(1);
    using B = HumanBodyBones;
    // Run: at push-off the swinging knee is up high and the arms swing against the legs.
    float highestKnee = 0, armSwing = 0;
    // About twenty samples over one run cycle, set directly through Pose, so the result does not
    // depend on frame timing.
    for (float t = 0; t < 1; t += 0.05f) {
        Pose(a, "Run", t);
        highestKnee = std::max(highestKnee, Bone(a, B::LeftLowerLeg).y);
        float leftHandAhead = Bone(a, B::LeftHand).z - Bone(a, B::RightHand).z;
        float leftFootAhead = Bone(a, B::LeftFoot).z - Bone(a, B::RightFoot).z;
        // When the feet pass each other the difference is near zero and its sign means little, so
        // only strides wider than 0.3 m are judged.
        if (std::fabs(leftFootAhead) > 0.3f) {
            // Opposite signs give a negative product: left foot 0.4 ahead with left hand 0.2
            // behind gives -0.08.
            EXPECT_LT(leftHandAhead * leftFootAhead, 0) << "t " << t;
        }
        armSwing = std::max(armSwing, std::fabs(leftHandAhead));
    }
    EXPECT_GT(highestKnee, 0.58f) << "knee lift";
    EXPECT_GT(armSwing, 0.3f) << "arm swing";

    // Kick: the right foot winds up high behind, then swings through fast to the ball.
    Pose(a, "Kick", 0.1f / 0.62f);
    Vector3 windUp = Bone(a, B::RightFoot);
    // Poses take a fraction of the clip, so seconds are divided by its 0.62 s length: 0.14 s is
    // about 0.23. The wind-up was read at 0.1 s, so the foot must cover over 0.6 m in 0.04 s.
    Pose(a, "Kick", 0.14f / 0.62f);
    Vector3 contact = Bone(a, B::RightFoot);
    EXPECT_LT(windUp.z, -0.3f);
    EXPECT_GT(windUp.y, 0.6f);
    EXPECT_GT(contact.z - windUp.z, 0.6f);
    EXPECT_LT(contact.y, 0.2f) << "the foot comes down to the ball";
    // Read while the contact pose is still applied; another Pose call before this line would move
    // the point.
    Vector3 ball = object->transform().Find(HumanoidRig::DribblePointName)->position();
    EXPECT_LT(Vector3::Distance(ball, contact), 0.25f) << "the dribble point waits at the striking foot";
}

TEST_F(CharacterAnimation, GoalkeeperDivesSidewaysGetsUpAndReturnsToIdle) {
    Animator* a = Spawn("Goalkeeper Model");
    ASSERT_TRUE(a);
    ExpectParameters(*a->controller, {{"TendGoal", Type::Trigger},
                                      {"MoveDirection", Type::Float},
                                      {"Dive", Type::Trigger},
                                      {"Dive_Middle", Type::Trigger},
                                      {"Direction", Type::Float},
                                      {"Height", Type::Float},
                                      {"Run", Type::Bool},
                                      {"Tackle", Type::Trigger}});
    for (const char* dive : {"Dive Left", "Dive Right", "Dive Middle"})
        EXPECT_TRUE(
            StateHasBehaviour(*a->controller, dive, "Vantoro::GoalKeeper::GoalkeeperDiveAnimationEvents"))
            << dive;
    a->SetTrigger("TendGoal");
    RunSeconds(0.5);
    EXPECT_TRUE(In(a, "Tend"));
    // The trigger comes before the floats, but no frame runs in between, so the transition already
    // sees Direction -1 (left) and Height 0.9.
    a->SetTrigger("Dive");
    a->SetFloat("Direction", -1);
    a->SetFloat("Height", 0.9f);
    // Stops in mid-flight, when the hips are high and the hands lead; the landing is checked after
    // the next 1.5 s.
    RunSeconds(0.55);
    EXPECT_TRUE(In(a, "Dive Left"));
    EXPECT_GT(Bone(a, HumanBodyBones::Hips).y, 1.05f) << "a high dive leaves the ground";
    EXPECT_LT(Bone(a, HumanBodyBones::RightHand).x, Bone(a, HumanBodyBones::RightFoot).x - 1.0f)
        << "flying sideways, hands first";
    RunSeconds(1.5);
    // Root motion carried the model to its own left (-x).
    EXPECT_LT(object->transform().position().x, -1.4f);
    EXPECT_TRUE(In(a, "Get Up"));
    RunSeconds(1.5);
    // The one event expected from the whole sequence of tending, diving and getting up.
    EXPECT_THAT(heard, ElementsAre("GoToIdleState"));
    EXPECT_TRUE(In(a, "Idle"));
}

TEST_F(CharacterAnimation, GoalkeeperSideStepsFollowMoveDirectionSmoothly) {
    Animator* a = Spawn("Goalkeeper Model");
    ASSERT_TRUE(a);
    RunSeconds(0.2);
    // Reference height, taken after 0.2 s of idling. One frame into the step the hips may have
    // dropped by less than 3 cm; half a second later the drop must exceed 5 cm.
    const float standing = Bone(a, HumanBodyBones::Hips).y;
    a->SetFloat("MoveDirection", 1);
    RunFrames(1);
    EXPECT_GT(Bone(a, HumanBodyBones::Hips).y, standing - 0.03f) << "the step blends in, it does not jump";
    RunSeconds(0.5);
    EXPECT_LT(Bone(a, HumanBodyBones::Hips).y, standing - 0.05f) << "crouched in the side step";
    // Side stepping is a blend inside Idle and not a state of its own.
    EXPECT_TRUE(In(a, "Idle"));
}

TEST_F(CharacterAnimation, DefenderIdleVariantsRunAndTackle) {
    Animator* a = Spawn("Defender Model");
    ASSERT_TRUE(a);
    ExpectParameters(*a->controller,
                     {{"Run", Type::Trigger}, {"Tackle", Type::Trigger}, {"Animation Number", Type::Int}});
    struct Case {
        float number;
        const char* state;
    };
    // The variants follow one another without a reset, and 0 comes last to show the way back to
    // Idle.
    for (Case k : {Case{1, "Cheer"}, Case{2, "Clap"}, Case{3, "Sit"}, Case{0, "Idle"}}) {
        // The parameter is an Int but is written as a float; the warning count at the end of the
        // test shows that this is accepted quietly.
        a->SetFloat("Animation Number", k.number); // as the idle selector writes it
        RunSeconds(0.8);
        EXPECT_TRUE(In(a, k.state)) << k.state;
    }
    a->SetTrigger("Run");
    RunSeconds(0.5);
    EXPECT_TRUE(In(a, "Run"));
    const Vector3 before = object->transform().position();
    a->SetTrigger("Tackle");
    RunSeconds(1.5);
    EXPECT_TRUE(In(a, "Tackle"));
    EXPECT_NEAR(object->transform().position().z - before.z, 1.3f, 0.1f)
        << "the slide moves him by root motion";
    EXPECT_LT(Bone(a, HumanBodyBones::Hips).y, 0.4f) << "sat on the grass";
    EXPECT_EQ(rec.CountLogs(LogLevel::Warning), 0);
}

TEST_F(CharacterAnimation, BallModelSpins) {
    Animator* a = Spawn("Ball Model");
    ASSERT_TRUE(a);
    Transform* spin = object->transform().Find("Spin");
    ASSERT_TRUE(spin);
    RunFrames(1);
    Quaternion first = spin->localRotation();
    RunSeconds(0.1);
    // Angle gives the shortest turn, at most 180 degrees, so the interval is kept short: a full
    // revolution would read as zero.
    EXPECT_GT(Quaternion::Angle(first, spin->localRotation()), 45.0f);
    a->SetEnabled(false); // what the ball does when it stops
    // Taken after disabling with no frame in between, so the comparison below can be exact.
    Quaternion held = spin->localRotation();
    RunSeconds(0.3);
    EXPECT_EQ(spin->localRotation(), held);
}

TEST_F(CharacterAnimation, DemoSceneRunsAndPlantsTheKeeperOnTheSlope) {
    ASSERT_TRUE(SceneManager::LoadFirstScene("Animation Demo"));
    RunSeconds(20);
    EXPECT_EQ(rec.CountLogs(LogLevel::Error), 0);
    SceneObject* keeper = World::Get().Find("Keeper On Slope");
    Transform* slope = &World::Get().Find("Slope")->transform();
    auto* a = keeper->GetComponent<Animator>();
    // Each foot is measured on its own, as the slope puts them at different heights.
    for (HumanBodyBones foot : {HumanBodyBones::LeftFoot, HumanBodyBones::RightFoot}) {
        Transform* f = a->GetBoneTransform(foot);
        // The ankle stands a foot's height off the slope and the sole lies along it.
        float height = Vector3::Dot(f->position() - slope->position(), slope->up());
        EXPECT_NEAR(height, 0.08f, 0.01f);
        EXPECT_LT(Vector3::Angle(f->up(), slope->up()), 2.0f);
    }
    auto* script = World::Get().Find("Footballer")->GetComponent<AnimatorDemoScript>();
    // This is the demo script's own record, not the global list above. Contains is enough, because
    // the scene plays other events too.
    EXPECT_THAT(script->heard(), testing::Contains("OnPlayerShoot"));
}

} // namespace
