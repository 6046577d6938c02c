// The views of a match: the random intro camera, the table of priority writes per view, the goal
// camera found by tag, the argument error for the intro view and the subscriptions' lifetime.
#include "game/presentation/VistacamSwitcher.h"

#include "engine/core/Random.h"
#include "engine/director/CameraDirector.h"
#include "engine/render/Camera.h"
#include "game/match/GameManager.h"
#include "game/match/LevelSystem.h"
#include "support/EngineTest.h"

#include <array>
#include <stdexcept>

using namespace engine;
using namespace Vantoro;
using State = VistacamSwitcher::CameraState;

namespace {

// Scenes are built in two stages: SetUp calls Build, which makes the match shell and its cameras,
// and the test calls Start, which adds the switcher. The gap between the two is where a test
// changes tags or adds a director, so that the switcher meets the changed scene on its first
// frame.
class CameraViews : public testing_support::EngineTest {
protected:
    GameManager* gm = nullptr;
    // Null until Start has run, so Chosen and Priorities, which read through it, must not be
    // called before.
    VistacamSwitcher* sw = nullptr;
    VirtualCamera* follow = nullptr;
    VirtualCamera* custom = nullptr;
    VirtualCamera* goal = nullptr;
    std::vector<VirtualCamera*> intros;

    // Priority and tag are both set here because tests depend on both: the tag is how intro and
    // goal cameras are found, and the starting priority shows later whether a view wrote to the
    // camera.
    static VirtualCamera* Cam(const char* name, int priority, const char* tag = "Untagged") {
        SceneObject* o = SceneObject::Create(name);
        o->SetTag(tag);
        auto* v = o->AddComponent<VirtualCamera>();
        v->priority = priority;
        return v;
    }

    void SetUp() override {
        EngineTest::SetUp();
        Build();
    }

    /// The match shell and its cameras; the switcher is added by Start().
    void Build() {
        gm = SceneObject::Create("Game Manager")->AddComponent<GameManager>();
        follow = Cam("Follow Camera", 5);
        custom = Cam("Customization Camera", 5);
        // The starting 2 differs from the 1 and 10 that the views write, so a goal camera still at
        // 2 is one that was left alone.
        goal = Cam("Goal Camera", 2, "GoalCamera");
        // Three different values, so each intro camera can be recognised by its untouched
        // priority. The order here is also the order the switcher is expected to find them in.
        intros = {Cam("Intro A", 3, "IntroCamera"), Cam("Intro B", 4, "IntroCamera"),
                  Cam("Intro C", 6, "IntroCamera")};
    }

    void Start() {
        // The two references are assigned after AddComponent but before the first frame runs. The
        // goal and intro cameras are not assigned, since the switcher looks them up by tag.
        sw = SceneObject::Create("Vistacam")->AddComponent<VistacamSwitcher>();
        sw->followCamera = follow;
        sw->customizationCamera = custom;
        RunFrames(1);
    }

    // Needs at least one tagged intro camera. Without one the index is -1, and the cast would turn
    // it into a huge subscript, which is why the test without intro cameras reads the priorities
    // directly.
    VirtualCamera* Chosen() const {
        return sw->IntroCameras()[static_cast<size_t>(sw->ActiveIntroCameraIndex())].Get();
    }
    std::array<int, 4> Priorities() const {
        return {follow->priority, custom->priority, Chosen()->priority, goal->priority};
    }
};

TEST_F(CameraViews, EachViewWritesItsRowOfPrioritiesInOrder) {
    // The follow and customisation rows keep the goal at its starting 2 and omit index 3 from the
    // write order, because those views do not write to the goal camera. The goal row writes all
    // four: follow, intro, goal, then customisation.
    struct Row {
        State to;
        std::array<int, 4> priorities; // follow, customisation, chosen intro, goal
        std::vector<int> writeOrder;   // indices into the same four, first written first
    } rows[] = {
        {State::FollowCamera, {10, 1, 1, 2}, {0, 1, 2}},
        {State::CustomizationCamera, {1, 10, 1, 2}, {0, 2, 1}},
        {State::GoalCamera, {1, 1, 1, 10}, {0, 2, 3, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.to));
        // Priorities carry over from one view to the next, so each row gets a new scene. Otherwise
        // the goal's 2 and the intro starting state would hold only for the first row.
        NewContext();
        Build();
        Start();
        ASSERT_EQ(sw->CurrentState(), State::IntroCamera);
        sw->SwitchCameraState(row.to);
        EXPECT_EQ(sw->CurrentState(), row.to);
        EXPECT_EQ(Priorities(), row.priorities);
        // The order decides ties at the director: the camera written last wins one.
        std::array<VirtualCamera*, 4> cams = {follow, custom, Chosen(), goal};
        // Comparing neighbours is enough to prove the whole order. For {0, 2, 3, 1} the checks are
        // follow before intro, intro before goal and goal before customisation.
        for (size_t i = 1; i < row.writeOrder.size(); ++i)
            EXPECT_LT(cams[static_cast<size_t>(row.writeOrder[i - 1])]->activationStamp(),
                      cams[static_cast<size_t>(row.writeOrder[i])]->activationStamp());
    }
}

TEST_F(CameraViews, TwoLevelLoadsInARowWriteThePrioritiesOnce) {
    Start();
    LevelSystem::SceneLoadedAsync.Invoke();
    ASSERT_EQ(follow->priority, 10);
    // A value that no view writes, so a second write of 10 would be noticed.
    follow->priority = 7; // a later change by the scene
    // The customisation camera is already at 1, and writing 1 again would not show in its
    // priority. The stamp is compared instead.
    uint64_t stamp = custom->activationStamp();
    LevelSystem::SceneLoadedAsync.Invoke();
    EXPECT_EQ(follow->priority, 7);
    EXPECT_EQ(custom->activationStamp(), stamp);
}

TEST_F(CameraViews, EachIntroCameraOpensAboutAThirdOfTheTimeAndTheOthersKeepTheirPriority) {
    // The starting priorities given to the intro cameras in Build; the two lists must be changed
    // together.
    const std::array<int, 3> scene = {3, 4, 6};
    std::array<int, 3> chosen{};
    const int trials = 300;
    // Seeded once, outside the loop, which makes the run repeatable while letting successive
    // trials draw different numbers. Seeding inside the loop would repeat the same pick.
    Random::InitState(12345);
    for (int t = 0; t < trials; ++t) {
        NewContext();
        Build();
        Start();
        ASSERT_EQ(sw->IntroCameras().size(), 3u);
        int index = sw->ActiveIntroCameraIndex();
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(sw->IntroCameras()[static_cast<size_t>(i)].Get(), intros[static_cast<size_t>(i)])
                << "in the order the engine finds them";
            EXPECT_EQ(intros[static_cast<size_t>(i)]->priority,
                      i == index ? 10 : scene[static_cast<size_t>(i)]);
        }
        ++chosen[static_cast<size_t>(index)];
        // Both other views are visited to show that a switch lowers only the intro camera chosen
        // at the start. That one is skipped below because it no longer has its scene priority.
        sw->SwitchToFollowCamera();
        sw->SwitchToCustomizationCamera();
        for (int i = 0; i < 3; ++i) {
            if (i != index) {
                EXPECT_EQ(intros[static_cast<size_t>(i)]->priority, scene[static_cast<size_t>(i)]);
            }
        }
    }
    // An even pick gives about 300 / 3 = 100 per camera. The accepted range is 71 to 129, over
    // three standard deviations (about 8 each) to either side.
    for (int c : chosen) {
        EXPECT_GT(c, 70);
        EXPECT_LT(c, 130);
    }
}

TEST_F(CameraViews, GoalThenFollowLeavesBothAtTenAndTheFollowCameraIsLive) {
    SceneObject* main = SceneObject::Create("Main Camera");
    main->SetTag("MainCamera");
    main->AddComponent<Camera>();
    auto* director = main->AddComponent<CameraDirector>();
    Start();
    // The switch comes from the manager's event, not from a direct call. The frame after it lets
    // the director choose again from the new priorities.
    gm->FinalShot();
    RunFrames(1);
    EXPECT_EQ(sw->CurrentState(), State::GoalCamera);
    EXPECT_EQ(director->ActiveVirtualCamera(), goal);
    // The follow view raises follow from 1 to 10 but does not write to the goal camera, which
    // stays at 10 from the shot. That is what produces the tie.
    LevelSystem::SceneLoadedAsync.Invoke();
    RunFrames(1);
    EXPECT_EQ(goal->priority, 10);
    EXPECT_EQ(follow->priority, 10);
    EXPECT_EQ(director->ActiveVirtualCamera(), follow) << "written last, it wins the tie";
}

TEST_F(CameraViews, TheGoalCameraIsFoundByTagAndItsAbsenceLeavesTheViewAlone) {
    // The tag is removed before Start, so the switcher cannot have picked the camera up on its
    // first frame.
    goal->sceneObject().SetTag("Untagged");
    Start();
    sw->SwitchToFollowCamera();
    const auto before = Priorities();
    // The lookup has to fail before anything is written: state and all four priorities must be as
    // they were, not half switched.
    sw->SwitchToGoalCamera();
    EXPECT_TRUE(rec.Logged("no goal camera"));
    EXPECT_EQ(sw->CurrentState(), State::FollowCamera);
    EXPECT_EQ(Priorities(), before);
    // Tagged later, it is found on the next try and kept.
    goal->sceneObject().SetTag("GoalCamera");
    sw->SwitchToGoalCamera();
    EXPECT_EQ(sw->goalCamera.Get(), goal);
    EXPECT_EQ(goal->priority, 10);
    EXPECT_EQ(follow->priority, 1);
}

TEST_F(CameraViews, TheIntroViewIsAnArgumentErrorThatChangesNothing) {
    Start();
    // Leaves the intro state first. In the starting state, a call that wrongly accepted
    // IntroCamera would leave CurrentState looking right.
    sw->SwitchToFollowCamera();
    const auto before = Priorities();
    // 42 matches no enumerator, so it covers the values outside the enum as well as the one that
    // is named but not allowed. Both must throw with the argument's name as the message.
    for (State bad : {State::IntroCamera, static_cast<State>(42)}) {
        try {
            sw->SwitchCameraState(bad);
            ADD_FAILURE() << "no error for " << static_cast<int>(bad);
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "to");
        }
        EXPECT_EQ(sw->CurrentState(), State::FollowCamera);
        EXPECT_EQ(Priorities(), before);
    }
    // Bound from scene data, the error is logged and the game goes on.
    EXPECT_FALSE(sw->CallOperation("SwitchCameraState", Value(static_cast<int>(State::IntroCamera))));
    EXPECT_TRUE(rec.Logged("SwitchCameraState failed: to"));
    RunFrames(2);
    // The same operation with a valid value succeeds, so the failed call has not left the
    // component unusable.
    EXPECT_TRUE(sw->CallOperation("SwitchCameraState", Value(static_cast<int>(State::CustomizationCamera))));
    EXPECT_EQ(custom->priority, 10);
}

TEST_F(CameraViews, WithoutIntroCamerasTheOtherViewsStillSwitch) {
    // Retagged before Start, so the search finds nothing and the index stays at -1.
    for (VirtualCamera* c : intros)
        c->sceneObject().SetTag("Untagged");
    Start();
    EXPECT_TRUE(rec.Logged("no object tagged IntroCamera"));
    EXPECT_EQ(sw->ActiveIntroCameraIndex(), -1);
    sw->SwitchToFollowCamera();
    EXPECT_EQ(follow->priority, 10);
    EXPECT_EQ(custom->priority, 1);
    // With no intro camera chosen there is none to lower, so the last one keeps its 6.
    EXPECT_EQ(intros[2]->priority, 6);
}

TEST_F(CameraViews, ADisabledSwitcherHearsNothingAndListensAgainWhenEnabled) {
    Start();
    // The load event is static and may have other listeners, so the test compares counts with this
    // one instead of expecting a fixed number.
    const size_t loads = LevelSystem::SceneLoadedAsync.Count();
    sw->SetEnabled(false);
    EXPECT_EQ(LevelSystem::SceneLoadedAsync.Count(), loads - 1);
    EXPECT_EQ(gm->onPlayerHasShotTheFinalShot.Count(), 0u);
    LevelSystem::SceneLoadedAsync.Invoke();
    gm->FinalShot();
    EXPECT_EQ(sw->CurrentState(), State::IntroCamera);
    sw->SetEnabled(true);
    // The second call is deliberate: enabling twice must not subscribe twice, so the count returns
    // to loads and not loads + 1.
    sw->SetEnabled(true);
    EXPECT_EQ(LevelSystem::SceneLoadedAsync.Count(), loads);
    LevelSystem::SceneLoadedAsync.Invoke();
    EXPECT_EQ(sw->CurrentState(), State::FollowCamera);
    gm->FinalShot();
    EXPECT_EQ(sw->CurrentState(), State::GoalCamera);
}

} // namespace
