// The prototype scenes played headless with input scripts, as `vantoro --scene ... --input` plays them:
// a scored gate and a loss in the top-down mode, a flick off the wall, a sandbox swipe shot, and a
// gamepad flying the developers' hover camera.
#include "engine/input/Gamepad.h"
#include "engine/input/InputScript.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/devtools/DevToolsRig.h"
#include "game/devtools/DeveloperOnly.h"
#include "game/devtools/HoverCameraController.h"
#include "game/foundation/SaveSystem.h"
#include "game/match/LeagueSystem.h"
#include "game/player/PlayerMovement.h"
#include "game/prototypes/flick/FlickShoot.h"
#include "game/prototypes/sandbox/ExplosiveShoot.h"
#include "game/prototypes/sandbox/ForcedShoot.h"
#include "game/prototypes/sandbox/SandboxRunner.h"
#include "game/prototypes/topdown/BallShooter.h"
#include "game/prototypes/topdown/GameManager.h"
#include "support/EngineTest.h"

#include <optional>

using namespace engine;

namespace {

// Plays the prototype scenes by frame number and checks the state of their objects at chosen
// moments. A test opens a scene with Start, then calls Play repeatedly with rising frame limits,
// stopping between calls to look at the game half way through an action. Scripts are applied by
// the absolute frame count, so the next call carries on where the last one stopped. Most checks
// read scene objects directly; the recorder supplies what has already passed, such as panels,
// vibrations and time scale changes.
class Prototypes : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(1080, 1920);
    }
    void TearDown() override {
        // The virtual gamepad is reached through a static accessor, so it is disconnected here to
        // keep one test's pad out of the next.
        Gamepad::Virtual().SetConnected(false);
        EngineTest::TearDown();
    }
    void Start(const std::string& scene) { ASSERT_TRUE(SceneManager::LoadFirstScene(scene)); }
    /// Plays frames up to (not including) `until` with the touches of an input script.
    void Play(const std::string& script, int64_t until) {
        InputScript touches;
        // An empty name leaves the script empty, and the frames then run without any touches.
        if (!script.empty()) {
            auto loaded = InputScript::Load(FixturePath("scenarios/prototypes/" + script));
            ASSERT_TRUE(loaded) << loaded.GetError().message;
            touches = std::move(*loaded);
        }
        // Counting frames rather than game time lets the loop end even while the time scale is
        // zero, as the sandbox swipe needs. A limit already reached runs no frame at all.
        while (Time::frameCount() < until) {
            Input::BeginFrame();
            touches.Apply(Time::frameCount());
            Engine::Frame(1.0 / 60.0);
        }
    }
    std::optional<double> PanelShown(const std::string& tag) const {
        for (const auto& e : rec.TraceOf("panel"))
            if (e["tag"] == tag && e["shown"] == true) return e["time"].get<double>();
        return std::nullopt;
    }
};

TEST_F(Prototypes, TopDownShotThroughTheFirstGateScoresAndANewBallComes) {
    Start("Top Down Shoot");
    Play("top-down-goal.json", 440);
    auto* gm = TopDownShootBall::GameManager::instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_FLOAT_EQ(gm->GameSpeed(), -0.5f); // aiming
    // Runs frames 440 to 699 of the same script: the shot is released, passes the gate and a new
    // ball is made ready.
    Play("top-down-goal.json", 700);
    EXPECT_FLOAT_EQ(gm->GameSpeed(), -3.0f);
    EXPECT_EQ(gm->Score(), 50);
    EXPECT_EQ(rec.TraceOf("vibrate").size(), 1u);
    auto* shooter = FindObjectOfType<TopDownShootBall::BallShooter>();
    EXPECT_EQ(shooter->ballState(), TopDownShootBall::BallShooter::BallState::Ready);
    EXPECT_FALSE(PanelShown("LosePanel"));
}

TEST_F(Prototypes, TopDownRunIsLostWhenTheRedLineArrives) {
    Start("Top Down Shoot");
    // 5400 frames are 90 seconds, well beyond the roughly 65.8 at which the line should arrive, so
    // a late loss is still recorded and then judged by the tolerance.
    Play("", 90 * 60);
    const auto lost = PanelShown("LosePanel");
    ASSERT_TRUE(lost);
    // The line starts 197.5 units out at 3 units a second.
    EXPECT_NEAR(*lost, 197.5 / 3, 1.0);
    EXPECT_FALSE(TopDownShootBall::GameManager::instance()->PlayerCanMove);
}

TEST_F(Prototypes, FlickedBallRunsTheCurveToTheWallAndBouncesBack) {
    Start("Flick Shoot");
    auto* flick = FindObjectOfType<FlickShoot::FlickShoot>();
    ASSERT_NE(flick, nullptr);
    Play("flick-at-wall.json", 60);
    // The flight is short: the ball is still in the air after frame 59 and has finished its curve
    // by the stop at frame 68.
    ASSERT_TRUE(flick->IsFlying());
    Play("flick-at-wall.json", 68);
    EXPECT_FALSE(flick->IsFlying());
    const float atWall = flick->transform().position().z;
    EXPECT_GT(atWall, 10.5f); // the wall's face is at z 11.5
    Play("flick-at-wall.json", 100);
    // Only 32 frames after the wall the ball must be more than 5 units back, so merely dropping at
    // the wall would not pass.
    EXPECT_LT(flick->transform().position().z, atWall - 5);
    EXPECT_LT(flick->GetComponent<Rigidbody>()->velocity().z, 0);
    // The flick strayed left of centre further than right: the ball bent left on its way.
    EXPECT_LT(flick->LastPath()[15].x, flick->LastPath()[29].x);
}

TEST_F(Prototypes, SandboxSwipeFreezesTimeThenFliesTheBallOnItsParabola) {
    Start("Drag Shoot Sandbox");
    auto* shooter = FindObjectOfType<ExplosiveShoot>();
    ASSERT_NE(shooter, nullptr);
    Play("sandbox-swipe.json", 36);
    // The swipe is still in progress here, with time frozen; four frames later the ball exists and
    // its launch values can be read.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    Play("sandbox-swipe.json", 40);
    ASSERT_NE(shooter->ball(), nullptr);
    // Up 1000 of 1920 pixels: 7.8 units a second upward; right 240 of 540: bent, so it curves.
    EXPECT_NEAR(shooter->Velocity().y, 15.0f * 1000 / 1920, 1e-3f);
    EXPECT_NEAR(shooter->Acceleration().x, 10.0f * 240 / 540, 1e-3f);
    float top = 0;
    // The height is sampled every 5 frames. The peak comes 7.8125 / 9.8, or about 0.8 seconds,
    // after launch, inside this window. A sample is at most 2.5 frames from it, where the ball is
    // under 0.01 units lower, far within the tolerance.
    for (int64_t f = 40; f < 120; f += 5) {
        Play("sandbox-swipe.json", f);
        top = std::max(top, shooter->ball()->transform().position().y);
    }
    // Starting height plus v squared over 2g: 0.5 + 61.04 / 19.6, or about 3.61.
    const float expectedTop = 0.5f + 7.8125f * 7.8125f / (2 * 9.8f);
    EXPECT_NEAR(top, expectedTop, 0.1f);
    const auto scales = rec.TraceOf("timescale");
    ASSERT_GE(scales.size(), 2u);
    EXPECT_EQ(scales[0]["value"], 0.0);
    EXPECT_EQ(scales[1]["value"], 1.0);
}

TEST_F(Prototypes, SandboxFootballerShootsAtOnceEachTimeHeRunsIntoTheForcedShootArea) {
    Start("Drag Shoot Sandbox");
    Play("", 2);
    SceneObject* area = World::Get().Find("Forced Shoot Area");
    SceneObject* shooter = World::Get().Find("Forced Shooter");
    ASSERT_NE(area, nullptr);
    ASSERT_NE(shooter, nullptr);
    ASSERT_NE(area->GetComponent<ForcedShoot>(), nullptr);
    EXPECT_EQ(shooter->tag(), "Player");
    auto* movement = shooter->GetComponent<Vantoro::PlayerMovement>();
    auto* runner = shooter->GetComponent<SandboxRunner>();
    ASSERT_NE(movement, nullptr);
    ASSERT_NE(runner, nullptr);
    std::vector<float> kicksAt; // where he was when each shot was ordered
    movement->OnAnimationStateChange.AddListener(
        this, std::function<void(Vantoro::PlayerAnimationState)>([&](Vantoro::PlayerAnimationState st) {
            // Other animation changes are ignored, so the vector's size is the number of shots
            // ordered.
            if (st == Vantoro::PlayerAnimationState::Shooting)
                kicksAt.push_back(shooter->transform().position().z);
        }));
    const float front = area->transform().position().z - 1; // the volume is 2 deep
    // Limits are set relative to the current frame: first 30 frames that must end before the area,
    // then 90 in which he must reach it.
    Play("", Time::frameCount() + 30);
    EXPECT_TRUE(kicksAt.empty()) << "not before the area";
    EXPECT_TRUE(runner->IsRunning());
    Play("", Time::frameCount() + 90);
    ASSERT_EQ(kicksAt.size(), 1u) << "one shot on entering, however many of his colliders cross";
    EXPECT_NEAR(kicksAt[0], front, 0.6f) << "the moment he enters";
    EXPECT_EQ(movement->State(), Vantoro::PlayerMovement::PlayerState::Shoot);
    EXPECT_FALSE(runner->IsRunning()) << "he stands for his kick";
    Play("", Time::frameCount() + 180); // a rest, then the lane again
    // Exactly two after three more seconds: he has come round once more, and standing in the area
    // for the first kick added no shot.
    EXPECT_EQ(kicksAt.size(), 2u) << "each new entry forces a new shot";
}

TEST_F(Prototypes, GamepadFliesTheHoverCameraFromTheActionMap) {
    Start("Top Down Shoot");
    ASSERT_NE(DevToolsRig::Create(), nullptr);
    Play("hover-camera-gamepad.json", 10);
    auto* hover = FindObjectOfType<HoverCameraController>();
    ASSERT_NE(hover, nullptr);
    // The pose is taken after ten frames and before the stick moves. The 90 frames that follow
    // cover both moves: 60 frames at 10 units a second give 10 forward, 30 frames give 5 up.
    const Vector3 start = hover->transform().position();
    const Vector3 forward = hover->transform().forward(), up = hover->transform().up();
    // 60 frames of full left stick (10 units a second), then 30 of full right trigger (10 a second).
    Play("hover-camera-gamepad.json", 100);
    const Vector3 expected = start + forward * 10.0f + up * 5.0f;
    EXPECT_NEAR(Vector3::Distance(hover->transform().position(), expected), 0, 0.05f);
    // Then half a second of right stick turns it right, and the horizon stays level.
    Play("hover-camera-gamepad.json", 140);
    // Forward was captured earlier as a value, so the turn is judged on a fresh reading: a
    // positive x means the camera now faces to the right.
    EXPECT_GT(hover->transform().forward().x, 0.3f);
    EXPECT_NEAR(hover->transform().right().y, 0, 1e-4f);
}

TEST_F(Prototypes, DeveloperPickerOfTheStartSceneOpensEachMode) {
    Vantoro::DeveloperOnly::developerMode = true; // as with --dev
    Paths::SetPersistentDataPath(TempDir());
    CommonUI::SaveSystem::ResetForTests();
    Vantoro::LeagueSystem::ResetStatics();
    struct Case {
        const char* button;
        const char* scene;
    } cases[] = {{"Top Down Button", "Top Down Shoot"},
                 {"Flick Button", "Flick Shoot"},
                 {"Sandbox Button", "Drag Shoot Sandbox"}};
    for (const auto& c : cases) {
        // Each case leaves a prototype scene active, so the next one has to return to the start
        // scene to find the picker.
        Start("First Scene");
        Play("", Time::frameCount() + 120);
        SceneObject* open = World::Get().Find("Open Button");
        ASSERT_NE(open, nullptr);
        // The picker has to be opened before a mode is chosen, with a few frames after the click
        // for the panel to respond.
        open->GetComponent<Button>()->Click();
        Play("", Time::frameCount() + 5);
        SceneObject* mode = World::Get().Find(c.button);
        ASSERT_NE(mode, nullptr) << c.button;
        mode->GetComponent<Button>()->Click();
        Play("", Time::frameCount() + 2);
        EXPECT_EQ(SceneManager::GetActiveScene()->name(), c.scene);
    }
    // This fixture's TearDown does not touch saves or league data, so the one test that uses the
    // start scene clears them itself.
    CommonUI::SaveSystem::ResetForTests();
    Vantoro::LeagueSystem::ResetStatics();
}

} // namespace
