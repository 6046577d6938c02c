// The prototype modes played as a player would, headless with input scripts: the explosive course
// won and lost with each control, a basket on each hoop court, and the way in from the main menu.
#include "engine/input/InputScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/devtools/DeveloperOnly.h"
#include "game/economy/ScoreSystem.h"
#include "game/foundation/SaveSystem.h"
#include "game/match/LeagueSystem.h"
#include "game/prototypes/PrototypeSceneLink.h"
#include "game/prototypes/explosive/GameManager.h"
#include "game/prototypes/explosive/UIManager.h"
#include "game/prototypes/hoop/GUI2.h"
#include "game/prototypes/realistic/CameraRotation.h"
#include "support/EngineTest.h"

#include <string>

using namespace engine;

namespace {

// Loads real scenes in this process and steps them frame by frame. A scene is judged by the log
// messages gathered in rec, counted through Logs, and by the state of its live objects once Play
// has returned. A test that visits several scenes resets the engine between them.
class ShootingModes : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Paths::SetPersistentDataPath(TempDir());
        // Save, league and score state is reached through static calls and not through the scene,
        // so loading a scene is not relied on to clear it; each test resets it by hand.
        CommonUI::SaveSystem::ResetForTests();
        Vantoro::LeagueSystem::ResetStatics();
        Vantoro::ScoreSystem::ResetScore();
        // The touches of a script are points on the screen, so the size must be the one the
        // scripts were written for.
        Screen::SetSize(1080, 1920);
    }
    void TearDown() override {
        EngineTest::TearDown();
        CommonUI::SaveSystem::ResetForTests();
        Vantoro::LeagueSystem::ResetStatics();
    }
    /// Plays `seconds` of game time of `scene` with the touches of an input script.
    void Play(const std::string& scene, const std::string& script, double seconds) {
        // An ASSERT in a helper leaves only the helper: the calling test still runs its own checks
        // after a failed load. It also requires Play to return void.
        ASSERT_TRUE(SceneManager::LoadFirstScene(scene));
        InputScript touches;
        auto loaded = InputScript::Load(FixturePath("scenarios/" + script));
        ASSERT_TRUE(loaded) << loaded.GetError().message;
        touches = std::move(*loaded);
        // The end is counted from the game clock as it stands after the load. At normal speed 56
        // seconds are about 3360 frames of 1/60 second.
        const double end = Time::timeAsDouble() + seconds;
        while (Time::timeAsDouble() < end) {
            // The order matters: the input frame is opened, the script puts its touches into it,
            // and then the engine frame reads them. Events are picked by the engine's own frame
            // count, not by a counter of this loop.
            Input::BeginFrame();
            touches.Apply(Time::frameCount());
            Engine::Frame(1.0 / 60.0);
        }
    }
    // Counts the messages of every level that contain the fragment, each once. The match is a
    // plain substring, so "hit a wall" also finds "the rig hit a wall", and "score 1" would find
    // "score 10" too.
    int Logs(const std::string& fragment) const {
        int n = 0;
        for (const auto& [level, message] : rec.logs)
            n += message.find(fragment) != std::string::npos;
        return n;
    }
};

struct Course {
    const char* scene;
    const char* winning;
    const char* missing;
};
// Both course tests walk this table, so a control added here needs a winning and a missing script.
const Course kCourses[] = {
    {"Explosive Shoot", "explosive-tap-win.json", "explosive-tap-miss.json"},
    {"Explosive Shoot Drag", "explosive-drag-win.json", "explosive-drag-miss.json"},
    {"Explosive Shoot Flick", "explosive-flick-win.json", "explosive-flick-miss.json"}};

TEST_F(ShootingModes, EachControlClearsTheCourseByBlowingUpABarrelInEveryWall) {
    for (const Course& c : kCourses) {
        Engine::Reset();
        // The counts below are exact. With the messages of the course before still in the list,
        // the second course could show ten barrels instead of five.
        rec.logs.clear();
        Play(c.scene, c.winning, 56);
        EXPECT_EQ(Logs("blew up"), 5) << c.scene;
        EXPECT_EQ(Logs("the rig reached the end"), 1) << c.scene;
        EXPECT_EQ(Logs("hit a wall"), 0) << c.scene;
        auto* ui = ExplosiveShootBall::UIManager::instance.Get();
        ASSERT_NE(ui, nullptr) << c.scene;
        EXPECT_TRUE(ui->wonPanel->IsActiveSelf()) << c.scene;
        EXPECT_FALSE(ui->hud->IsActiveSelf()) << c.scene;
        // Five shots from a full load of eight leave three; the losing test below fires once and
        // finds seven.
        EXPECT_EQ(ExplosiveShootBall::GameManager::instance->CurrentBallCount, 3)
            << c.scene << ": five balls used";
        EXPECT_EQ(rec.CountLogs(LogLevel::Error), 0) << c.scene;
    }
}

TEST_F(ShootingModes, EachControlLosesWhenItsShotMissesAndTheRigReachesAWallUnbroken) {
    for (const Course& c : kCourses) {
        Engine::Reset();
        rec.logs.clear();
        // Far shorter than the winning run, because the rig is stopped by the first wall it meets.
        Play(c.scene, c.missing, 12);
        EXPECT_EQ(Logs("blew up"), 0) << c.scene;
        EXPECT_EQ(ExplosiveShootBall::GameManager::instance->CurrentBallCount, 7)
            << c.scene << ": one ball fired";
        EXPECT_EQ(Logs("the rig hit a wall"), 1) << c.scene;
        auto* ui = ExplosiveShootBall::UIManager::instance.Get();
        ASSERT_NE(ui, nullptr);
        EXPECT_TRUE(ui->lostPanel->IsActiveSelf()) << c.scene;
        EXPECT_FALSE(ExplosiveShootBall::GameManager::instance->PlayerCanMove) << c.scene;
    }
}

TEST_F(ShootingModes, ASwipeToTheRimScoresABasketOnBothCourts) {
    Play("Hoop Shooter", "hoop-basket.json", 5);
    EXPECT_EQ(Logs("Hoop: score 1"), 1);
    EXPECT_EQ(ExplosiveShootBall::GameManager::instance->CurrentBallCount, 9);
    auto* readOut = FindObjectOfType<GUI2>();
    ASSERT_NE(readOut, nullptr);
    EXPECT_EQ(readOut->textScore->text, "1");
    EXPECT_NE(readOut->textShotPower->text, "0") << "the shot's power is shown";

    // The second court is judged by a different message from the first, so the log is not emptied
    // here.
    Engine::Reset();
    Play("Realistic Hoop Shooter", "hoop-basket.json", 5);
    EXPECT_EQ(Logs("through the opening (1)"), 1);
    auto* turner = FindObjectOfType<RealisticShootBall::CameraRotation>();
    ASSERT_NE(turner, nullptr);
    EXPECT_EQ(turner->RotationIndex(), 1) << "the basket turned the camera";
}

TEST_F(ShootingModes, TheDeveloperPickerOfTheMainMenuOpensEveryMode) {
    const char* scenes[] = {"Explosive Shoot", "Explosive Shoot Drag", "Explosive Shoot Flick",
                            "Hoop Shooter", "Realistic Hoop Shooter"};
    for (const char* scene : scenes) {
        Engine::Reset();
        // Set again on each round, after the reset and before the scene loads, so that the flag
        // already holds when the menu's objects start.
        Vantoro::DeveloperOnly::developerMode = true; // as with --dev (a fresh game starts without)
        ASSERT_TRUE(SceneManager::LoadFirstScene("First Scene"));
        RunSeconds(2);
        SceneObject* open = World::Get().Find("Open Button");
        ASSERT_NE(open, nullptr);
        // Click calls the button directly and no pointer passes through Input, so this covers what
        // the buttons do, not whether a touch can reach them.
        open->GetComponent<Button>()->Click();
        RunFrames(2);
        // The button is found by the scene its link names, not by its label or place. With no such
        // link it stays null and the assertion below names the scene.
        Button* pick = nullptr;
        for (auto* link : FindObjectsOfType<Vantoro::PrototypeSceneLink>(true))
            if (link->sceneName == scene) pick = link->GetComponent<Button>();
        ASSERT_NE(pick, nullptr) << scene;
        pick->Click();
        // The change of scene gets a few frames to take effect before the active scene is read.
        RunFrames(3);
        ASSERT_NE(SceneManager::GetActiveScene(), nullptr);
        EXPECT_EQ(SceneManager::GetActiveScene()->name(), scene);
    }
}

} // namespace
