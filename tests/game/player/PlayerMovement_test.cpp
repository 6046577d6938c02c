// The carrier's control: the first touch, the speed ramp, steering and its bounds, the aim drag with
// its arc and slow motion, the kick order, the forward cap and the dots.
#include "engine/app/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneLoader.h"
#include "game/match/GameManager.h"
#include "game/player/Ball.h"
#include "game/player/BallPhysics.h"
#include "game/player/PlayerMovement.h"
#include "game/player/TouchInput.h"
#include "game/presentation/SlowMo.h"
#include "support/EngineTest.h"
#include "support/MatchShell.h"
#include "support/Matchers.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>

using namespace engine;
using namespace Vantoro;
using testing::ElementsAre;
using State = PlayerMovement::PlayerState;

namespace {

// Screen pixels with y counted upwards. The first point lies inside the box of x 486..702 and y
// 576..960; the second shares its range of x but lies well above it, so a press there steers
// without aiming.
constexpr float BoxX = 594, BoxY = 700;  // inside the character box of a 1080 x 1920 screen
constexpr float OffX = 540, OffY = 1500; // outside it

void ExpectVec(Vector3 actual, Vector3 expected, float tol = 1e-3f) {
    EXPECT_THAT(actual, testing_support::Vector3Near(expected, tol));
}

// Drives a PlayerMovement through the real input and frame loop. Tests feed pointer events with
// Press, MoveTo and Release, each of which runs one frame, and then read the result from the
// footballer's pose, the force stored in BallPhysics, the dots, the time scale and the recorded
// animation requests.
class CarrierControl : public testing_support::EngineTest {
protected:
    GameManager* gm = nullptr;
    GameStarter* starter = nullptr;
    BallPhysics* ballPhysics = nullptr;
    SceneObject* footballer = nullptr;
    PlayerMovement* pm = nullptr;
    std::vector<PlayerAnimationState> requests;
    int started = 0;
    int _oldW = 0, _oldH = 0;

    void SetUp() override {
        EngineTest::SetUp();
        // The screen size is global and outlives the fixture, so it is kept here and put back in
        // TearDown.
        _oldW = Screen::width();
        _oldH = Screen::height();
        // At this size one screen pixel is one reference pixel, which lets the tests write their
        // drags directly in pixels.
        Screen::SetSize(1080, 1920);
        gm = testing_support::MakeMatchController();
        starter = gm->GetComponent<GameStarter>();
        gm->onGameHasStarted.AddListener(this, std::function<void()>([this] { ++started; }));
        SceneObject::Create("Slow Motion")->AddComponent<SlowMo>();

        auto* ball = SceneObject::Create("Ball");
        ball->SetTag("Ball");
        ball->transform().SetPosition({0, 0.1f, -3});
        // Kinematic, so gravity does not move the ball while a test is about the carrier.
        ball->AddComponent<Rigidbody>()->isKinematic = true;
        ballPhysics = ball->AddComponent<BallPhysics>();
        ball->AddComponent<Ball>();

        footballer = SceneObject::Create("Footballer");
        footballer->SetTag("Player");
        auto* shootPoint = SceneObject::Create("Shoot Position");
        shootPoint->transform().SetParent(&footballer->transform(), false);
        shootPoint->transform().SetLocalPosition({0, 1, 0});
        pm = footballer->AddComponent<PlayerMovement>();
        // The dots are made in the first frame and not here. A test can therefore still change
        // dotCount or clear dotTemplate at its start and see the effect.
        pm->dotCount = 10;
        pm->dotTemplate = Assets::Load<Template>("templates/Trajectory Dot.template.json");
        pm->dotHitIndicator = Assets::Load<Template>("templates/Trajectory Hit Indicator.template.json");
        pm->shootPosition = &shootPoint->transform();
        pm->OnAnimationStateChange.AddListener(
            this, std::function<void(PlayerAnimationState)>(
                      [this](PlayerAnimationState s) { requests.push_back(s); }));
    }

    void TearDown() override {
        EngineTest::TearDown();
        Screen::SetSize(_oldW, _oldH);
    }

    // One frame of exactly one physics step, with the pointer fed at its start.
    void Frame(const std::function<void()>& feed = {}) {
        // The order matters: the new input frame is opened first, then the events are fed, then
        // the engine runs and reads them. In slow motion at 0.18 the 0.02 s shrink to 0.0036 s of
        // game time, so a call may then contain no physics step.
        Input::BeginFrame();
        if (feed) feed();
        Engine::Frame(0.02);
    }
    void Press(float x, float y) {
        Frame([=] { Input::PointerDown(x, y); });
    }
    void MoveTo(float x, float y) {
        Frame([=] { Input::PointerMove(x, y); });
    }
    void Release(float x, float y) {
        Frame([=] { Input::PointerUp(x, y); });
    }
    // The first touch, away from the character: the run starts and nothing is aimed.
    void StartRun() {
        // Press and lift take one frame each, so the footballer has already run a little when this
        // returns. Tests that measure distance read their starting position afterwards.
        Press(OffX, OffY);
        Release(OffX, OffY);
        // A failed ASSERT leaves this helper but not the calling test, which goes on with its next
        // line.
        ASSERT_EQ(pm->State(), State::Aiming);
    }
    // Counts the dots whose own active flag is set. The entries may be empty, as when no template
    // is given, so each is checked before use.
    int VisibleDots() const {
        int n = 0;
        for (auto& d : pm->dots)
            n += d && d->IsActiveSelf() ? 1 : 0;
        return n;
    }
};

// --- the first touch -------------------------------------------------------------------------

struct FirstTouchCase {
    const char* name;
    bool starter;
    bool overInterface;
    // The state expected after the press. Without a GameStarter it still becomes Aiming, but no
    // start event is raised and the speed stays 0.
    State state;
    int started;
    float speed;
};

class FirstTouch : public CarrierControl, public testing::WithParamInterface<FirstTouchCase> {};

TEST_P(FirstTouch, StartsTheRunOnlyOutsideTheInterface) {
    const auto& c = GetParam();
    // One frame without input lets the components start up before the starter is taken away.
    Frame();
    if (!c.starter) Destroy(starter);
    Input::SetPointerOverInterface(c.overInterface);
    Press(OffX, OffY);
    Frame(); // held: a later step must not start it a second time
    EXPECT_EQ(pm->State(), c.state);
    EXPECT_EQ(started, c.started);
    // The ramp adds 4 * 0.02 = 0.08 in one step, which the tolerance of 0.1 around the starting
    // speed of 10 allows for.
    EXPECT_NEAR(pm->CurrentMovementSpeed(), c.speed, 0.1f);
    if (c.state == State::Aiming)
        EXPECT_THAT(requests, ElementsAre(PlayerAnimationState::Running));
    else
        EXPECT_TRUE(requests.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstTouch,
                         testing::Values(FirstTouchCase{"Starts", true, false, State::Aiming, 1, 10},
                                         FirstTouchCase{"NoStarterNoSpeed", false, false, State::Aiming, 0,
                                                        0},
                                         FirstTouchCase{"OverInterface", true, true, State::Ready, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the speed ramp --------------------------------------------------------------------------

class SpeedRamp : public CarrierControl, public testing::WithParamInterface<float> {};

// The speed climbs from 10 to 20 at 4 a second, which takes 2.5 s. Both time scales must give the
// same numbers, because the ramp follows game time and not real time.
TEST_P(SpeedRamp, HalfSpeedAtStartFullAfterTwoAndAHalfGameSeconds) {
    StartRun();
    Time::SetTimeScale(GetParam());
    const double t0 = Time::timeAsDouble();
    const float z0 = footballer->transform().position().z;
    RunSeconds(1.0);
    // 10 + 4t units per second over the first second.
    EXPECT_NEAR(footballer->transform().position().z - z0, 12.0f, 0.4f);
    // Runs up to 2 s after t0 by the game clock, so an overshoot of the first second is not added
    // twice. The speed is then 10 + 4 * 2 = 18, and the tolerance covers the steps StartRun has
    // already taken.
    RunSeconds(2.0 - (Time::timeAsDouble() - t0));
    EXPECT_NEAR(pm->CurrentMovementSpeed(), 18.0f, 0.2f);
    EXPECT_LT(pm->CurrentMovementSpeed(), 20.0f);
    // About 2.6 s on the ramp would give 20.4 without a cap; the exact comparison with 20 shows
    // that the speed stops at its limit.
    RunSeconds(0.6);
    EXPECT_FLOAT_EQ(pm->CurrentMovementSpeed(), 20.0f);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, SpeedRamp, testing::Values(1.0f, 0.5f));

// --- steering --------------------------------------------------------------------------------

struct HeadingCase {
    float offset;
    float sensitivity;
    // The expected heading as eulerAngles reports it, from 0 to 360: 340 is 20 degrees to the left
    // and 325 is the left bound of 35.
    float yaw;
};

class Heading : public CarrierControl, public testing::WithParamInterface<HeadingCase> {};

// The turn is offset / 1080 * sensitivity * 360 degrees, held within 35 to either side. An offset
// of 3 at sensitivity 20 gives 20; one of 30 gives 200, which must be bounded before it is
// wrapped, or it would read as -160 and turn him left.
TEST_P(Heading, FollowsTheOffsetWithinTheBounds) {
    pm->sensitivity = GetParam().sensitivity;
    Press(OffX, OffY);
    MoveTo(OffX + GetParam().offset, OffY);
    EXPECT_NEAR(footballer->transform().eulerAngles().y, GetParam().yaw, 1e-2f);
    const float x = footballer->transform().position().x;
    EXPECT_GE(x, -5.0f);
    EXPECT_LE(x, 5.0f);
}

// On 1080 pixels with sensitivity 20 one pixel is 6.67 degrees; a long offset stays on its own side.
INSTANTIATE_TEST_SUITE_P(Offsets, Heading,
                         testing::Values(HeadingCase{3, 20, 20}, HeadingCase{-3, 20, 340},
                                         HeadingCase{6, 20, 35}, HeadingCase{-6, 20, 325},
                                         HeadingCase{30, 20, 35}, HeadingCase{-30, 20, 325},
                                         HeadingCase{540, 1, 35}, HeadingCase{-540, 1, 325}));

// The heading stays when the finger lifts, and the next press becomes the new origin of the
// offset. Pressing at the very place of the lift therefore gives an offset of 0 and a straight
// run, not the old 20 degrees.
TEST_F(CarrierControl, HeadingHoldsAfterTheLiftAndANewPressStraightensIt) {
    Press(OffX, OffY);
    MoveTo(OffX + 3, OffY);
    Release(OffX + 3, OffY);
    Frame();
    EXPECT_NEAR(footballer->transform().eulerAngles().y, 20.0f, 1e-2f);
    Press(OffX + 3, OffY);
    EXPECT_NEAR(footballer->transform().eulerAngles().y, 0.0f, 1e-2f);
}

TEST_F(CarrierControl, APressInASlowFrameWithoutAPhysicsStepStillStraightens) {
    Press(OffX, OffY);
    MoveTo(OffX + 3, OffY);
    Release(OffX + 3, OffY);
    Frame();
    ASSERT_NEAR(footballer->transform().eulerAngles().y, 20.0f, 1e-2f);
    Time::SetTimeScale(0.18f); // a step every few frames
    // Each frame brings 0.18 / 60 = 0.003 s of game time, so eight frames make 0.024 s and contain
    // at least one step of 0.02 s. Measured from the old press, the new position 40 pixels away
    // would turn him to the bound of 35.
    for (int i = 0; i < 8; ++i) {
        Input::BeginFrame();
        if (i == 2) Input::PointerDown(OffX + 40, OffY);
        Engine::Frame(1.0 / 60.0);
    }
    Time::SetTimeScale(1);
    EXPECT_NEAR(footballer->transform().eulerAngles().y, 0.0f, 1e-2f) << "steered from the new press";
}

TEST_F(CarrierControl, InterfaceTouchesNeitherSteerNorMoveButAimingStillRuns) {
    StartRun();
    // The flag stays set for the rest of the test, so the pull from the character box at the end
    // is also made over the interface.
    Input::SetPointerOverInterface(true);
    const Vector3 before = footballer->transform().position();
    Press(OffX, OffY);
    MoveTo(OffX + 6, OffY);
    EXPECT_NEAR(footballer->transform().eulerAngles().y, 0.0f, 1e-3f);
    ExpectVec(footballer->transform().position(), before);
    Release(OffX + 6, OffY);
    Press(BoxX, BoxY);
    MoveTo(BoxX, BoxY - 200);
    EXPECT_EQ(VisibleDots(), 10);
}

// The lock holds position and heading while a drag still sets the force and its release still
// kicks. The pull of 200 pixels gives a forward part of 200 / 20 = 10.
TEST_F(CarrierControl, MovementLockStopsRunAndSteeringButNotTheKick) {
    StartRun();
    gm->LockPlayerMovement(true);
    const Vector3 before = footballer->transform().position();
    Press(OffX, OffY);
    MoveTo(OffX + 6, OffY);
    Release(OffX + 6, OffY);
    EXPECT_NEAR(footballer->transform().eulerAngles().y, 0.0f, 1e-3f);
    ExpectVec(footballer->transform().position(), before);
    Press(BoxX, BoxY);
    MoveTo(BoxX, BoxY - 200);
    ExpectVec(ballPhysics->ShootForce(), {0, 8, 10});
    Release(BoxX, BoxY - 200);
    EXPECT_EQ(pm->State(), State::Shoot);
}

struct ClampCase {
    const char* name;
    Vector3 start;
    bool cap;
    // The position after one step of 10 * 0.02 = 0.2 and both clamps. From 49.9 the step would
    // reach 50.1 and is held at 50; from x 7 he is brought back to 5 while z still advances.
    Vector3 expected;
};

class Clamp : public CarrierControl, public testing::WithParamInterface<ClampCase> {};

TEST_P(Clamp, KeepsTheCarrierOnThePitchAndBehindTheCap) {
    const auto& c = GetParam();
    StartRun();
    if (c.cap) pm->ZConstraint(50);
    footballer->transform().SetPosition(c.start);
    // No finger is down in this frame: the run goes on by itself once it has been started.
    Frame();
    // One step at half speed is 0.2 forward.
    ExpectVec(footballer->transform().position(), c.expected, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Cases, Clamp,
                         testing::Values(ClampCase{"PastTheCap", {0, 0, 50.3f}, true, {0, 0, 50}},
                                         ClampCase{"RunsIntoTheCap", {0, 0, 49.9f}, true, {0, 0, 50}},
                                         ClampCase{"NoCap", {0, 0, 50.3f}, false, {0, 0, 50.5f}},
                                         ClampCase{"Right", {7, 0, 10}, false, {5, 0, 10.2f}},
                                         ClampCase{"LeftUnderCap", {-9, 0, 10}, true, {-5, 0, 10.2f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the aim drag and the kick ---------------------------------------------------------------

struct DragCase {
    float drag;
    bool arc;
    // The expected forward part of the force: the pull divided by 20, held between 5 and 30. A
    // pull of 51 gives 2.55 and is raised to 5; one of 700 gives 35 and is cut to 30.
    float forward;
};

class AimDrag : public CarrierControl, public testing::WithParamInterface<DragCase> {};

// The threshold is 50 pixels and must be exceeded: 50 itself gives no arc, 51 does. The press
// inside the box is also the first touch, so one gesture starts the run, aims and kicks.
TEST_P(AimDrag, ArcPastTheThresholdAndKickOnRelease) {
    const auto& c = GetParam();
    Press(BoxX, BoxY);
    MoveTo(BoxX, BoxY - c.drag);
    if (c.arc) {
        ExpectVec(ballPhysics->ShootForce(), {0, 8, c.forward});
        EXPECT_EQ(VisibleDots(), 10);
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.18f);
    } else {
        // Below the threshold nothing is written to the ball, so it still holds the launch
        // velocity it had before the drag.
        ExpectVec(ballPhysics->ShootForce(), {0, 2.4f, 21});
        EXPECT_EQ(VisibleDots(), 0);
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    }
    Release(BoxX, BoxY - c.drag);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(VisibleDots(), 0);
    EXPECT_EQ(pm->State(), c.arc ? State::Shoot : State::Aiming);
    // The kicker loses the Player tag with his kick, which is the tag the hit sensor requires
    // before it counts a contact.
    EXPECT_EQ(footballer->tag(), c.arc ? "NPC" : "Player");
    if (c.arc) {
        EXPECT_THAT(requests, ElementsAre(PlayerAnimationState::Running, PlayerAnimationState::Shooting));
        // Nothing moves the kicker any more.
        const Vector3 at = footballer->transform().position();
        RunFrames(10, 0.02);
        ExpectVec(footballer->transform().position(), at);
    }
}

INSTANTIATE_TEST_SUITE_P(Drags, AimDrag,
                         testing::Values(DragCase{50, false, 0}, DragCase{51, true, 5},
                                         DragCase{300, true, 15}, DragCase{700, true, 30}));

// The finger jumps from 200 to 400 pixels in the frame of the lift, with no move in between. The
// kick must use 400 / 20 = 20 and not the 10 of the last arc drawn.
TEST_F(CarrierControl, ReleaseUsesTheForceOfTheReleasePosition) {
    Press(BoxX, BoxY);
    MoveTo(BoxX, BoxY - 200);
    Release(BoxX, BoxY - 400);
    ExpectVec(ballPhysics->ShootForce(), {0, 8, 20});
    EXPECT_EQ(pm->State(), State::Shoot);
}

class BackAboveTheLine : public CarrierControl, public testing::WithParamInterface<bool> {};

// A pull that comes back to 20 pixels, under the threshold of 50, withdraws the aim. In the final
// area the game stays slow until the finger lifts, elsewhere it returns to full speed at once; in
// neither case does the lift kick.
TEST_P(BackAboveTheLine, HidesTheArcOrdersNoKickAndCancelsSlowMotionOutsideTheFinalArea) {
    const bool finalArea = GetParam();
    gm->IsPlayerIsInFinalShootArea = finalArea;
    Press(BoxX, BoxY);
    MoveTo(BoxX, BoxY - 200);
    ASSERT_FLOAT_EQ(Time::timeScale(), 0.18f);
    MoveTo(BoxX, BoxY - 20);
    EXPECT_EQ(VisibleDots(), 0);
    EXPECT_FLOAT_EQ(Time::timeScale(), finalArea ? 0.18f : 1.0f);
    Release(BoxX, BoxY - 20);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(pm->State(), State::Aiming);
    EXPECT_EQ(footballer->tag(), "Player");
}

INSTANTIATE_TEST_SUITE_P(FinalArea, BackAboveTheLine, testing::Bool());

struct BoundsCase {
    float x, y;
    bool inside;
};

class CharacterBox : public CarrierControl, public testing::WithParamInterface<BoundsCase> {};

// Each edge is pressed exactly on the line, which is outside, and half a pixel further in, which
// is inside. The other coordinate is kept well within the box, so just one edge decides.
TEST_P(CharacterBox, OnlyAPressInsideTheStrictBoxStartsAnAim) {
    const auto& c = GetParam();
    Press(c.x, c.y);
    // The drag may leave the box: from y 576.5 it ends at 376.5, below the lower edge, and still
    // aims, because the place of the press is what counts.
    MoveTo(c.x, c.y - 200);
    EXPECT_EQ(VisibleDots(), c.inside ? 10 : 0);
}

// The box spans 0.45..0.65 of the width (486..702) and 0.3..0.5 of the height (576..960).
INSTANTIATE_TEST_SUITE_P(Edges, CharacterBox,
                         testing::Values(BoundsCase{486, 700, false}, BoundsCase{486.5f, 700, true},
                                         BoundsCase{702, 700, false}, BoundsCase{701.5f, 700, true},
                                         BoundsCase{594, 576, false}, BoundsCase{594, 576.5f, true},
                                         BoundsCase{594, 960, false}, BoundsCase{594, 959.5f, true}));

// With a count of 0 there are neither dots nor points, so the arc must cope with empty lists. The
// force comes from the drag alone and the kick still follows.
TEST_F(CarrierControl, WithoutDotsTheDragStillSetsTheForceAndKicks) {
    pm->dotCount = 0;
    Press(BoxX, BoxY);
    MoveTo(BoxX, BoxY - 200);
    EXPECT_TRUE(pm->dots.empty());
    EXPECT_TRUE(pm->dotPoints.empty());
    ExpectVec(ballPhysics->ShootForce(), {0, 8, 10});
    Release(BoxX, BoxY - 200);
    EXPECT_EQ(pm->State(), State::Shoot);
}

// A kick ordered without any aim does not compute a force. The ball flies with the velocity it
// already holds, the same one a drag below the threshold leaves in place.
TEST_F(CarrierControl, ForceShootKeepsTheLaunchVelocityTheBallHolds) {
    StartRun();
    pm->ForceShoot();
    EXPECT_EQ(pm->State(), State::Shoot);
    EXPECT_THAT(requests, ElementsAre(PlayerAnimationState::Running, PlayerAnimationState::Shooting));
    ExpectVec(ballPhysics->ShootForce(), {0, 2.4f, 21});
    const Vector3 at = footballer->transform().position();
    RunFrames(5, 0.02);
    ExpectVec(footballer->transform().position(), at);
}

// --- the dots and the arc --------------------------------------------------------------------

TEST_F(CarrierControl, DotsAreHiddenKinematicChildrenShrunkNearTheKicker) {
    Frame();
    SceneObject* plain = Instantiate(*pm->dotTemplate);
    ASSERT_NE(plain, nullptr);
    // The size of a plain copy without a parent is the measure, so the test holds when the
    // template's own scale is changed.
    const float base = plain->transform().localScale().x;
    ASSERT_EQ(pm->dots.size(), 10u);
    // Each factor closes a fifth of the gap to full size: 0.1 + 0.2 * 0.9 = 0.28, then 0.28 + 0.2
    // * 0.72 = 0.424, then 0.5392.
    const float expected[] = {0.1f, 0.28f, 0.424f, 0.5392f};
    for (size_t i = 0; i < pm->dots.size(); ++i) {
        SceneObject* dot = pm->dots[i].Get();
        ASSERT_NE(dot, nullptr);
        EXPECT_EQ(dot->transform().parent(), &footballer->transform());
        EXPECT_FALSE(dot->IsActiveSelf());
        ASSERT_NE(dot->GetComponent<Rigidbody>(), nullptr);
        EXPECT_TRUE(dot->GetComponent<Rigidbody>()->isKinematic);
        if (i < 4) {
            EXPECT_NEAR(dot->transform().localScale().x, base * expected[i], 1e-5f) << "dot " << i;
        }
    }
    ASSERT_NE(pm->Indicator(), nullptr);
    // The hit marker has no parent, unlike the dots. It does not move with the footballer, and
    // destroying him does not remove it as a child.
    EXPECT_EQ(pm->Indicator()->transform().parent(), nullptr);
    EXPECT_FALSE(pm->Indicator()->IsActiveSelf());
}

TEST_F(CarrierControl, ArcFollowsTheFlightAndStopsAtACollider) {
    auto* wall = SceneObject::Create("Wall");
    wall->transform().SetPosition({0, 2, 4});
    wall->AddComponent<BoxCollider>()->size = {10, 10, 0.2f};
    // The wall is out of the way for the first two arcs, which must show their full ten dots.
    wall->SetActive(false);
    StartRun();
    // Read after StartRun, because the shoot point is a child of the footballer and has moved with
    // him.
    const Vector3 s = pm->shootPosition->position();
    pm->DrawTrejectory({0, 8, 5});
    ASSERT_EQ(pm->dotPoints.size(), 10u);
    // The time until the ball is back at its starting height: 2 * 8 / 9.81, about 1.63 s. The ten
    // points lie at tenths of it, from 0 to 0.9, so the first is the shoot point itself.
    const float flight = 8 * 2 / 9.81f;
    for (size_t i = 0; i < 10; ++i) {
        const float tau = flight * static_cast<float>(i) / 10;
        ExpectVec(pm->dotPoints[i], s + Vector3{0, 8 * tau - 0.5f * 9.81f * tau * tau, 5 * tau});
    }
    EXPECT_EQ(VisibleDots(), 10);
    EXPECT_FALSE(pm->Indicator()->IsActiveSelf());

    // The ball being aimed sits on the arc's first step: its own collider does not end the arc there.
    ballPhysics->transform().SetPosition(s + Vector3{0, 0.5f, 0.4f});
    ballPhysics->sceneObject().AddComponent<SphereCollider>()->radius = 0.2f;
    RunFrames(1);
    pm->DrawTrejectory({0, 8, 5});
    EXPECT_EQ(VisibleDots(), 10);
    EXPECT_FALSE(pm->Indicator()->IsActiveSelf());

    // A trigger volume (a sensor, an area slice) is invisible: the arc goes through it.
    wall->SetActive(true);
    wall->GetComponent<BoxCollider>()->isTrigger = true;
    pm->DrawTrejectory({0, 8, 5});
    EXPECT_EQ(VisibleDots(), 10);
    EXPECT_FALSE(pm->Indicator()->IsActiveSelf());
    wall->GetComponent<BoxCollider>()->isTrigger = false;

    // The step from dot 4 (z 3.26) to dot 5 (z 4.08) crosses the wall's face at z 3.9.
    pm->DrawTrejectory({0, 8, 5});
    // Five free points and the place of impact as the sixth. Dots 0 to 4 are shown, and the marker
    // stands at index 5 in place of the dot.
    ASSERT_EQ(pm->dotPoints.size(), 6u);
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(pm->dots[i]->IsActiveSelf(), i < 5) << "dot " << i;
    EXPECT_TRUE(pm->Indicator()->IsActiveSelf());
    ExpectVec(pm->Indicator()->transform().position(), pm->dotPoints[5]);

    pm->HideTrajectory();
    EXPECT_EQ(VisibleDots(), 0);
    EXPECT_FALSE(pm->Indicator()->IsActiveSelf());
}

// Called directly, the conversion knows no drag threshold: 40 pixels, too short to aim with, still
// give 40 / 20 = 2, raised to the minimum of 5. The upward part is 8 whatever the length.
TEST_F(CarrierControl, ShootForceFromARawDrag) {
    EXPECT_EQ(pm->CalculateShootForce({0, 40}), (Vector3{0, 8, 5}));
    EXPECT_EQ(pm->CalculateShootForce({0, 300}), (Vector3{0, 8, 15}));
    EXPECT_EQ(pm->CalculateShootForce({0, 2000}), (Vector3{0, 8, 30}));
}

// --- authoring and lifetime ------------------------------------------------------------------

TEST_F(CarrierControl, TuningAndOperationsComeFromData) {
    Template t;
    t.path = "test/Carrier.template.json";
    // The keys must match the names under which the component's fields are registered. Every
    // number is read back below or, for dotCount, seen in the number of dots made.
    t.root() = nlohmann::json::parse(R"({ "object": { "name": "Carrier", "components": [
        { "type": "Vantoro::PlayerMovement", "movementSpeed": 12, "sensitivity": 5, "playerRotationBounds": 20,
          "xAxisClamp": 3, "dotCount": 4, "dotTemplate": { "asset": "templates/Trajectory Dot.template.json" },
          "SlowTimeOnAim": false, "dragTriggerThreshold": 80, "shootMultiplier": 2 } ] } })");
    SceneObject* o = Instantiate(t);
    ASSERT_NE(o, nullptr);
    auto* loaded = o->GetComponent<PlayerMovement>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_FLOAT_EQ(loaded->movementSpeed, 12);
    EXPECT_FLOAT_EQ(loaded->sensitivity, 5);
    EXPECT_FLOAT_EQ(loaded->playerRotationBounds, 20);
    EXPECT_FLOAT_EQ(loaded->xAxisClamp, 3);
    EXPECT_FLOAT_EQ(loaded->dragTriggerThreshold, 80);
    EXPECT_FLOAT_EQ(loaded->shootMultiplier, 2);
    EXPECT_FALSE(loaded->SlowTimeOnAim);
    EXPECT_TRUE(loaded->dotTemplate);
    // The dots appear with the first frame, so their count can be checked only after it.
    Frame();
    EXPECT_EQ(loaded->dots.size(), 4u);
    // Operations are looked up by name at run time, so renaming the method does not break the
    // build but makes these calls fail. ForceShoot works here on a carrier who has never been
    // touched.
    EXPECT_TRUE(loaded->CallOperation("ZConstraint", Value(2.0f)));
    EXPECT_TRUE(loaded->CallOperation("ForceShoot"));
    EXPECT_EQ(loaded->State(), State::Shoot);
    EXPECT_TRUE(loaded->CallOperation("HideTrajectory"));
}

// The missing template is logged in the first frame and costs the dots alone. The ten points of
// the arc are still computed, and the kick goes ahead.
TEST_F(CarrierControl, MissingDotTemplateIsReportedAndAimingStillWorks) {
    pm->dotTemplate = nullptr;
    Press(BoxX, BoxY);
    EXPECT_TRUE(rec.Logged("no dotTemplate"));
    MoveTo(BoxX, BoxY - 200);
    EXPECT_EQ(pm->dotPoints.size(), 10u);
    Release(BoxX, BoxY - 200);
    EXPECT_EQ(pm->State(), State::Shoot);
}

TEST_F(CarrierControl, DestroyedCarrierLeavesTheControllerAndTakesItsMarker) {
    Frame();
    // A Ref turns empty when its object is destroyed, which the last check of this test relies on;
    // a plain pointer would dangle.
    Ref<SceneObject> marker = pm->Indicator();
    ASSERT_TRUE(marker);
    // This one listener is the carrier's. It must be gone after his destruction, or the manager
    // would call into a dead component.
    EXPECT_EQ(gm->onIsPlayerMovementLock.Count(), 1u);
    Destroy(footballer);
    Frame();
    EXPECT_EQ(gm->onIsPlayerMovementLock.Count(), 0u);
    EXPECT_EQ(gm->onIsPlayerShootLocked.Count(), 0u);
    EXPECT_FALSE(marker);
}

} // namespace

// --- a real finger ---------------------------------------------------------------------------

namespace {
// Frames of a sixtieth of a second: at time scale 0.18 a physics step comes only every few frames.
void SlowFrame(const std::function<void()>& feed = {}) {
    // The same order as in Frame, but a real frame length. At scale 0.18 it brings 0.003 s of game
    // time, so a step of 0.02 s comes about every seventh frame.
    Input::BeginFrame();
    if (feed) feed();
    Engine::Frame(1.0 / 60.0);
}
} // namespace

struct TapCase {
    const char* name;
    float timeScale;
};

class QuickTap : public CarrierControl, public testing::WithParamInterface<TapCase> {};

// Input is noted per frame while the run starts in a physics step, so the press has to be
// remembered until a step comes. The count of 1 also shows that a remembered press is used up and
// not applied again.
TEST_P(QuickTap, APressAndLiftInOneFrameStartsTheRun) {
    Frame();
    Time::SetTimeScale(GetParam().timeScale);
    // Pressed and lifted between two steps: no step ever sees the finger down.
    SlowFrame([] {
        Input::PointerDown(OffX, OffY);
        Input::PointerUp(OffX, OffY);
    });
    // Eight frames are 0.024 s of game time at scale 0.18, enough for at least one step even in
    // slow motion.
    for (int i = 0; i < 8; ++i)
        SlowFrame();
    Time::SetTimeScale(1);
    EXPECT_EQ(pm->State(), State::Aiming);
    EXPECT_EQ(started, 1);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, QuickTap,
                         testing::Values(TapCase{"normal", 1.0f}, TapCase{"slowMotion", 0.18f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarrierControl, InSlowMotionTheHeadingIsMeasuredFromAPressNoStepSaw) {
    // Gives 0.3 * 360 / 1080 = 0.1 degree a pixel. The slide of 100 turns him by 10, while 600
    // pixels from the first touch would give 60 and end at the bound of 35.
    pm->sensitivity = 0.3f;
    StartRun();
    Time::SetTimeScale(0.18f);
    // A press in a frame without a step and a slide of 100 pixels right in the next frames: the
    // heading is the slide's 10 degrees, not the offset from the first touch 500 pixels away.
    for (int i = 0; i < 12; ++i)
        SlowFrame([i] {
            if (i == 1) Input::PointerDown(OffX + 500, OffY);
            if (i == 2) Input::PointerMove(OffX + 600, OffY);
        });
    Time::SetTimeScale(1);
    EXPECT_NEAR(footballer->transform().eulerAngles().y, 10.0f, 1e-2f);
}

// Pointer moves without a press must do nothing, neither before the run nor during it. The second
// half would turn him to the side if the old press were still taken as the origin.
TEST_F(CarrierControl, AHoveringPointerNeitherStartsNorSteers) {
    for (int i = 0; i < 3; ++i)
        MoveTo(OffX + 30.0f * static_cast<float>(i), OffY);
    EXPECT_EQ(pm->State(), State::Ready) << "a hover is no touch";
    StartRun();
    // The mouse leaves the glass and wanders 300 pixels to the side.
    MoveTo(OffX + 300, OffY);
    MoveTo(OffX + 300, OffY - 400);
    EXPECT_NEAR(footballer->transform().eulerAngles().y, 0.0f, 1e-3f);
    EXPECT_EQ(VisibleDots(), 0);
}

struct WobbleCase {
    float offset; // reference pixels
    // The dead zone is taken off the offset before it is turned into degrees: 130 gives (130 - 30)
    // * 0.1 = 10, -230 gives -20 and reads as 340, and 600 gives 57 and is held at 35.
    float yaw;
};

class DeadZone : public CarrierControl, public testing::WithParamInterface<WobbleCase> {};

// With the footballer's own values (0.1 degree a pixel past a 30-pixel dead zone) a finger's wobble
// while pulling keeps the run straight and a deliberate slide still turns him.
TEST_P(DeadZone, AWobbleKeepsTheHeadingADeliberateSlideTurns) {
    pm->sensitivity = 0.3f;
    pm->headingDeadZone = 30;
    // The run is started by a touch of its own, so the press in the box below serves the pull
    // alone.
    StartRun();
    Press(BoxX, BoxY);
    MoveTo(BoxX - 15, BoxY - 150);
    MoveTo(BoxX + GetParam().offset, BoxY - 300);
    // Ten frames at scale 0.18 are 0.036 s of game time, so at least one step applies the last
    // position of the finger.
    for (int i = 0; i < 10; ++i)
        Frame(); // the pull slows the game: steps come every few frames
    EXPECT_NEAR(footballer->transform().eulerAngles().y, GetParam().yaw, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Offsets, DeadZone,
                         testing::Values(WobbleCase{15, 0}, WobbleCase{-15, 0}, WobbleCase{30, 0},
                                         WobbleCase{130, 10}, WobbleCase{-230, 340}, WobbleCase{600, 35}));

struct WindowCase {
    int w, h;
};

class WindowSize : public CarrierControl, public testing::WithParamInterface<WindowCase> {};

// The same pull on the glass, measured in the reference screen's pixels, is the same kick and the
// same turn in a small window, a phone-sized one and a landscape one.
TEST_P(WindowSize, ADragMeansTheSameInReferencePixels) {
    const auto [w, h] = GetParam();
    Screen::SetSize(w, h);
    // The scale is the geometric mean of the width and height ratios: 0.5 for 540 x 960, and 1 for
    // 1920 x 1080, where the wider side and the lower one cancel out.
    const float s = std::sqrt(static_cast<float>(w) / 1080.0f * static_cast<float>(h) / 1920.0f);
    const Vector2 ref = TouchInput::ToReference({540.0f * s, 960.0f * s, 0});
    EXPECT_NEAR(ref.x, 540.0f, 1e-2f);
    EXPECT_NEAR(ref.y, 960.0f, 1e-2f);
    pm->sensitivity = 0.3f;
    // Inside the character box of this screen, then 400 reference pixels down and 100 right.
    const float x = 0.55f * static_cast<float>(w), y = 0.4f * static_cast<float>(h);
    Press(x, y);
    ASSERT_EQ(pm->State(), State::Aiming);
    // The first press and lift only start the run. The second press at the same place is the
    // origin from which both the pull and the slide are measured.
    Release(x, y);
    Press(x, y);
    MoveTo(x + 100 * s, y - 400 * s);
    // The pull of 400 reference pixels gives 400 / 20 = 20, and the slide of 100 at 0.1 degree a
    // pixel gives the heading of 10 checked next.
    EXPECT_NEAR(ballPhysics->ShootForce().z, 20.0f, 1e-2f);
    EXPECT_NEAR(footballer->transform().eulerAngles().y, 10.0f, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowSize,
                         testing::Values(WindowCase{540, 960}, WindowCase{1080, 1920},
                                         WindowCase{1920, 1080}));
