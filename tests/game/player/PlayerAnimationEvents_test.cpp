// The footballer's clip events: the kick's arming and release (one kick per release, none without the
// start), the footsteps, the final shot's pauses, and the clips placing those events where the feet are.
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/HumanoidRig.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneLoader.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerAnimationEvents.h"
#include "game/player/support/TestFootballers.h"
#include "game/presentation/SoundManager.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

#include <algorithm>

using namespace engine;
using namespace Vantoro;
using namespace test_footballers;

namespace {

// Puts the event receiver on the model, next to its Animator, with a ball in front of it in a
// running match. Tests either send event names by hand or let the clips fire them, and count the
// kicks through Ball::onBallShot.
class ClipEvents : public testing_support::EngineTest {
protected:
    TestBall ball;
    SceneObject* model = nullptr;
    PlayerAnimationEvents* events = nullptr;
    int kicks = 0;

    void SetUp() override {
        EngineTest::SetUp();
        Paths::SetPersistentDataPath(TempDir());
        MakeMatch();
        ball = MakeBall({0, 0.11f, 0.5f});
        auto t = Assets::Load<Template>("templates/Footballer Model.template.json");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use model
        // and events without checking them.
        ASSERT_TRUE(t);
        model = Instantiate(*t);
        events = model->AddComponent<PlayerAnimationEvents>();
        // The event belongs to the Ball class and not to one ball, and the listener captures this
        // fixture. It therefore has to be removed in TearDown.
        Ball::onBallShot.AddListener(this, std::function<void()>([this] { ++kicks; }));
    }
    void TearDown() override {
        // Removed while the fixture still exists; a later shot would otherwise call into a
        // destroyed test object.
        Ball::onBallShot.RemoveAll(this);
        EngineTest::TearDown();
    }
    Animator* animator() const { return model->GetComponent<Animator>(); }
};

TEST_F(ClipEvents, OnlyAReleaseAfterTheStartKicksAndOnlyOnce) {
    // The start arms and the release kicks and disarms. Start, release, release gives 1 because
    // the second release finds nothing armed; two starts arm only one kick; start and release done
    // twice give 2.
    struct Case {
        std::vector<const char*> events;
        int kicks;
    } cases[] = {
        {{"OnPlayerHasStartedToShoot", "OnPlayerShoot"}, 1},
        {{"OnPlayerShoot"}, 0},
        {{"OnPlayerHasStartedToShoot", "OnPlayerShoot", "OnPlayerShoot"}, 1},
        {{"OnPlayerHasStartedToShoot", "OnPlayerHasStartedToShoot", "OnPlayerShoot"}, 1},
        {{"OnPlayerHasStartedToShoot", "OnPlayerShoot", "OnPlayerHasStartedToShoot", "OnPlayerShoot"}, 2},
    };
    for (const auto& c : cases) {
        // Only the counter is reset. The cases can share one model because each of them ends
        // disarmed.
        kicks = 0;
        for (const char* e : c.events)
            EXPECT_EQ(model->SendMessage(e), 1) << e << " reaches its receiver by name";
        EXPECT_EQ(kicks, c.kicks) << testing::PrintToString(c.events);
        EXPECT_TRUE(events->OnPlayerHasShotTheBall.Empty()) << "the release disarms";
    }
}

TEST_F(ClipEvents, TheKickClipReleasesTheBallOnceAtItsRelease) {
    animator()->SetTrigger("Shoot");
    // The clip's start event sits at time 0, so after 0.05 seconds the kick is armed but its
    // release is still to come. The 1.5 seconds that follow leave room for a second kick, which
    // must not happen.
    RunSeconds(0.05);
    EXPECT_EQ(kicks, 0) << "armed at the start, not yet released";
    EXPECT_FALSE(events->OnPlayerHasShotTheBall.Empty());
    RunSeconds(1.5);
    EXPECT_EQ(kicks, 1);
    EXPECT_TRUE(ball.ball->sceneObject().CompareTag("ShotBall"));
}

// Whatever cuts a started kick short, the ball leaves as the kick is left: a kicker never keeps it.
TEST_F(ClipEvents, AKickCutShortStillLaunchesTheBall) {
    animator()->SetTrigger("Shoot");
    RunSeconds(0.11); // into the kick, still before the release
    // Makes sure that it really is the kick being interrupted, not the blend leading into it.
    ASSERT_TRUE(animator()->GetCurrentAnimatorStateInfo(0).IsName("Kick"));
    ASSERT_EQ(kicks, 0);
    // Leaves the kick before its release event is reached, so the launch has to come from leaving
    // the state.
    animator()->SetTrigger("Chest Bump"); // any state may follow at once
    RunSeconds(1.0);
    EXPECT_EQ(kicks, 1);
    EXPECT_TRUE(ball.ball->sceneObject().CompareTag("ShotBall"));
    // The kick count is the same for a normal release, so the log message is what shows that the
    // ball left because of the cut.
    EXPECT_TRUE(rec.Logged("the kick was cut short before its release"));
    EXPECT_TRUE(events->OnPlayerHasShotTheBall.Empty());
}

// A kick ordered a few frames after a catch, while the animator still blends and the catch's chest
// bump waits for its turn: the kick plays whole and releases the ball itself.
TEST_F(ClipEvents, AKickRightAfterACatchIsNotCutByTheCatchsChestBump) {
    // The controller sits on a parent of the model and reaches the Animator below it, as on a
    // complete footballer.
    auto* footballer = SceneObject::Create("Footballer");
    model->transform().SetParent(&footballer->transform(), false);
    auto* controller = footballer->AddComponent<PlayerAnimationController>();
    controller->SetAnimationState(PlayerAnimationState::WaitingForBall);
    RunSeconds(0.05); // blending towards the waiting pose
    controller->SetAnimationState(PlayerAnimationState::ChestBumping);
    // Three frames are too few for the blend to finish, so the chest bump's trigger is still set
    // when the shot is requested.
    RunSeconds(3.0 / 60.0);
    controller->SetAnimationState(PlayerAnimationState::Shooting);
    bool kicked = false;
    // Advances one frame at a time, for up to 90 frames or 1.5 seconds, so that a short Kick state
    // is noticed. The loop ends with the first kick, and kicked keeps its value once it is true.
    for (int frame = 0; frame < 90 && kicks == 0; ++frame) {
        RunSeconds(1.0 / 60.0);
        kicked |= animator()->GetCurrentAnimatorStateInfo(0).IsName("Kick");
    }
    EXPECT_TRUE(kicked);
    EXPECT_EQ(kicks, 1);
    // One kick would be counted even if the kick had been interrupted. The missing message shows
    // that the clip's own event released the ball.
    EXPECT_FALSE(rec.Logged("the kick was cut short")) << "released by the kick's own event";
}

TEST_F(ClipEvents, FootstepsPickTheirSoundFromTheSharedRandomGenerator) {
    auto* audio = SceneObject::Create("Audio");
    auto* ambience = audio->AddComponent<AmbienceManager>();
    ambience->effectsAudioSource = audio->AddComponent<AudioSource>();
    for (const char* n : {"FootStep1", "FootStep2"})
        ambience->audioData.push_back(
            Assets::Load<AudioData>(std::string("data/audio/") + n + ".asset.json"));
    // The expected names are drawn first, then the same seed is set again for the real steps.
    // Twelve steps match only if each one takes exactly one draw from the same range; an extra
    // draw would shift the names that follow.
    Random::InitState(7);
    std::vector<std::string> expected;
    for (int i = 0; i < 12; ++i)
        expected.push_back(Random::Range(0, 2) == 0 ? "FootStep1" : "FootStep2");
    Random::InitState(7);
    for (int i = 0; i < 12; ++i)
        model->SendMessage("OnPlayerStep");
    std::vector<std::string> played;
    for (const auto& e : rec.TraceOf("sound")) {
        EXPECT_EQ(e["player"], "AmbienceManager");
        played.push_back(e["label"].get<std::string>());
    }
    EXPECT_EQ(played, expected);
    // Both sounds have to occur, otherwise a choice stuck on one of them could pass for a correct
    // sequence.
    EXPECT_THAT(played, testing::Contains("FootStep1"));
    EXPECT_THAT(played, testing::Contains("FootStep2"));
}

TEST_F(ClipEvents, TheFinalShotPausesUnlessItHasTakenPlace) {
    model->SendMessage("OnPlayerIsAboutToFinalShoot");
    // The first event freezes the animation at speed 0 and the second resumes it in slow motion at
    // 0.3.
    EXPECT_EQ(animator()->speed, 0.0f);
    model->SendMessage("OnPlayerHasStartedToFinalShoot");
    EXPECT_FLOAT_EQ(animator()->speed, 0.3f);
    // SendMessage returns the number of receivers, so these two lines check only that the names
    // are handled.
    EXPECT_EQ(model->SendMessage("OnPlayerHasFinalShotTheBall"), 1);
    EXPECT_EQ(model->SendMessage("ChestBumpFinish"), 1);

    // The flag is set through scene data, as a level would do it. With it set, the same two events
    // leave the speed at 1.
    Template scened;
    scened.path = "taken.template.json";
    scened.root() = {{"object",
                      {{"name", "Model"},
                       {"components",
                        {{{"type", "engine::Animator"}},
                         {{"type", "Vantoro::PlayerAnimationEvents"}, {"_finalShotHasTakenPlace", true}}}}}}};
    SceneObject* taken = Instantiate(scened);
    ASSERT_TRUE(taken);
    ASSERT_TRUE(taken->GetComponent<PlayerAnimationEvents>()->FinalShotHasTakenPlace());
    taken->SendMessage("OnPlayerIsAboutToFinalShoot");
    taken->SendMessage("OnPlayerHasStartedToFinalShoot");
    EXPECT_EQ(taken->GetComponent<Animator>()->speed, 1.0f);
}

/// The clips' events sit where the feet are: the kick's release where the striking foot first meets
/// the ball, every footstep where a foot comes down.
TEST_F(ClipEvents, TheClipsPlaceTheirEventsOnTheFeet) {
    auto* rig = model->GetComponent<HumanoidRig>();
    Transform* dribble = model->transform().Find(HumanoidRig::DribblePointName);
    ASSERT_TRUE(rig && dribble);
    // Jumps to a moment of a state: Play takes a normalised time, so the seconds are divided by
    // the clip length, and Update(0) applies the pose without moving time on.
    auto pose = [&](const char* state, float seconds, float length) {
        animator()->Play(state, 0, seconds / length);
        animator()->Update(0);
    };
    // The boot is a box below the foot bone; measure from its surface.
    auto bootGapToBall = [&](Transform* foot) {
        // Takes the ball's centre into the foot's space, relative to the middle of the boot box.
        // Each axis then keeps only what lies beyond the half sizes 0.05, 0.035 and 0.125, and
        // subtracting the ball's radius of 0.11 leaves the gap. A centre 0.2 ahead along z gives
        // 0.075 - 0.11 = -0.035, so the boot touches.
        Vector3 l = foot->InverseTransformPoint(dribble->position()) - Vector3(0, -0.045f, 0.06f);
        Vector3 out(std::max(0.0f, std::fabs(l.x) - 0.05f), std::max(0.0f, std::fabs(l.y) - 0.035f),
                    std::max(0.0f, std::fabs(l.z) - 0.125f));
        return out.Magnitude() - 0.11f;
    };
    auto soleHeight = [](Transform* foot) {
        float lowest = 9;
        // The bits of i choose the eight corners of the same boot box: bit 0 the side, bit 1 top
        // or bottom, bit 2 toe or heel. For i = 5 that is (0.05, -0.08, 0.185). The lowest corner
        // in world space is the sole's height, whatever the tilt of the foot.
        for (int i = 0; i < 8; ++i)
            lowest = std::min(lowest, foot->TransformPoint({i & 1 ? 0.05f : -0.05f, i & 2 ? -0.01f : -0.08f,
                                                            i & 4 ? 0.185f : -0.065f})
                                          .y);
        return lowest;
    };
    const float frame = 1.0f / 60.0f;

    auto kick = Assets::Load<AnimationClip>("animation/footballer/Kick.clip.json");
    ASSERT_TRUE(kick);
    std::vector<std::string> names;
    for (const auto& e : kick->events)
        names.push_back(e.function);
    // Fixes the number and order of the events, so indexing 0 and 1 below is valid.
    ASSERT_THAT(names, testing::ElementsAre("OnPlayerHasStartedToShoot", "OnPlayerShoot"));
    EXPECT_EQ(kick->events[0].time, 0.0f);
    Transform* rightFoot = rig->GetBone(HumanBodyBones::RightFoot);
    float contact = -1;
    // Stops at the first touch. Steps of 0.0025 seconds are much finer than the tolerance of one
    // frame, about 0.0167, so the search itself adds little error.
    for (float t = 0.09f; t < kick->length && contact < 0; t += 0.0025f) { // from the top of the wind-up
        pose("Kick", t, kick->length);
        if (bootGapToBall(rightFoot) <= 0) contact = t;
    }
    EXPECT_NEAR(kick->events[1].time, contact, frame) << "the release is the boot meeting the ball";

    animator()->SetBool("Is Running", true);
    auto run = Assets::Load<AnimationClip>("animation/footballer/Run.clip.json");
    ASSERT_TRUE(run);
    std::vector<AnimationClip::Event> steps;
    for (const auto& e : run->events) {
        if (e.function == "OnPlayerStep") {
            steps.push_back(e);
            continue;
        }
        // The dust puff of each step comes with it.
        ASSERT_EQ(e.function, "playVFX");
        // The times are compared exactly: a puff must carry the very same time as a step, not
        // merely lie near it.
        EXPECT_TRUE(std::any_of(run->events.begin(), run->events.end(), [&](const AnimationClip::Event& s) {
            return s.function == "OnPlayerStep" && s.time == e.time;
        })) << e.time;
    }
    ASSERT_EQ(steps.size(), 2u) << "a step per stride";
    for (const auto& e : steps) {
        const auto left = e.argument.AsInt(); // which foot: 0 left, 1 right
        // The argument may hold no integer, so it is checked before it is dereferenced.
        ASSERT_TRUE(left);
        Transform* foot = rig->GetBone(*left == 0 ? HumanBodyBones::LeftFoot : HumanBodyBones::RightFoot);
        Transform* other = rig->GetBone(*left == 0 ? HumanBodyBones::RightFoot : HumanBodyBones::LeftFoot);
        // Two frames before the landing. Adding the length before taking the remainder wraps an
        // early step into the end of the previous cycle: in a clip of 0.6 seconds, a step at 0 is
        // looked at around 0.567.
        pose("Run", std::fmod(e.time - 2 * frame + run->length, run->length), run->length);
        EXPECT_GT(soleHeight(foot), 0.02f) << "at " << e.time << " the foot was still coming down";
        pose("Run", e.time, run->length);
        // The model stands at the origin, so the ground is height 0. Being above 0.02 two frames
        // earlier and within 0.01 now places the event at the landing, not somewhere during the
        // stance.
        EXPECT_LT(std::fabs(soleHeight(foot)), 0.01f) << "at " << e.time << " the foot lands";
        EXPECT_GT(soleHeight(other), 0.2f) << "at " << e.time << " the other foot is in the air";
    }
}

} // namespace
