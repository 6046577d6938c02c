// Runs from the start scene, headless, driven by input scripts as a player's touches: the level
// load, the first touch, a caught pass, the final-shoot area, the goal, a hit and a lost ball.
#include "engine/input/InputScript.h"
#include "engine/ui/Button.h"
#include "game/devtools/DeveloperOnly.h"
#include "game/economy/ScoreSystem.h"
#include "game/foundation/SaveSystem.h"
#include "game/match/DebuglevelItem.h"
#include "game/match/LeagueSystem.h"
#include "game/player/Ball.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

#include <optional>
#include <string>

using namespace engine;
using namespace Vantoro;

namespace {

class Run : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Paths::SetPersistentDataPath(TempDir());
        Screen::SetSize(1080, 1920);
    }
    void TearDown() override { EngineTest::TearDown(); }
    void Start(int country = 0, int level = 0) {
        if (country || level) {
            CommonUI::SaveSystem::SetInt("countryIndex", country);
            CommonUI::SaveSystem::SetInt("level", level);
        }
        ASSERT_TRUE(SceneManager::LoadFirstScene("First Scene"));
    }
    /// Plays `seconds` of game time with the touches of an input script, as `vantoro --input` does.
    void Play(const std::string& script, double seconds) {
        auto loaded = InputScript::Load(FixturePath("scenarios/" + script));
        ASSERT_TRUE(loaded) << loaded.GetError().message;
        const InputScript& touches = *loaded;
        const double end = Time::timeAsDouble() + seconds;
        while (Time::timeAsDouble() < end) {
            Input::BeginFrame();
            touches.Apply(Time::frameCount());
            Engine::Frame(1.0 / 60.0);
        }
    }
    /// Game time of the first trace entry of `type` that holds `key` = `value`.
    std::optional<double> When(const std::string& type, const std::string& key,
                               const nlohmann::ordered_json& value) const {
        for (const auto& e : rec.TraceOf(type))
            if (e.contains(key) && e[key] == value) return e["time"].get<double>();
        return std::nullopt;
    }
    std::optional<double> Logged(const std::string& message) const { return When("log", "message", message); }
    std::optional<double> Panel(const std::string& tag) const {
        for (const auto& e : rec.TraceOf("panel"))
            if (e["tag"] == tag && e["shown"] == true) return e["time"].get<double>();
        return std::nullopt;
    }
    int Sounds(const std::string& label) const {
        int n = 0;
        for (const auto& e : rec.TraceOf("sound"))
            n += e.value("label", "") == label;
        return n;
    }
};

TEST_F(Run, StartSceneShowsTheMenuAndLoadsTheLevelIntoItsCountryScene) {
    struct Case {
        int country, level;
        int expected;
        std::string scene, core;
    } cases[] = {{0, 0, 1, "Level 1", "Stadium Italy"}, {1, 3, 13, "Level 13", "Stadium Sweden"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        TearDown();
        SetUp();
        Start(c.country, c.level);
        Play("none.json", 3);
        EXPECT_TRUE(Logged("<color=orange> Game State::MainMenu</color>"));
        EXPECT_TRUE(Panel("MainMenuPanel"));
        EXPECT_TRUE(When("scene", "name", c.scene));
        bool merged = false;
        for (const auto& e : rec.TraceOf("scene"))
            merged |= e["op"] == "merge" && e["name"] == c.scene && e["into"] == c.core;
        EXPECT_TRUE(merged);
        ASSERT_EQ(rec.TraceOf("SceneLoadedAsync").size(), 1u);
        EXPECT_EQ(rec.TraceOf("SceneLoadedAsync")[0]["level"], c.expected);
        EXPECT_EQ(rec.CountLogs(LogLevel::Error), 0);
    }
}

TEST_F(Run, ACaughtPassThenTheFinalShotWinsTheLevel) {
    Start();
    Play("level1-bot.json", 14);
    // First touch: the whistle once and the gameplay screen.
    EXPECT_EQ(Sounds("Whistle"), 1);
    const auto gameplay = Panel("GameplayPanel");
    ASSERT_TRUE(gameplay);
    // The pass: the ball goes to nobody at the kick, then to the team-mate who catches it.
    const auto kick = When("ball", "owner", "");
    const auto caught = When("ball", "owner", "Footballer 2");
    ASSERT_TRUE(kick && caught);
    EXPECT_GT(*kick, *gameplay);
    EXPECT_GT(*caught, *kick);
    EXPECT_GE(Sounds("BallHit"), 1) << "the catch is heard";
    // The menu's music plays on, looping, through the run.
    bool music = false;
    for (const auto& e : rec.TraceOf("sound"))
        music |= e.value("clip", "") == "GameplayMusic1";
    EXPECT_TRUE(music);
    // The final-shoot area shows its screen in slow motion (on the tutorial level the shot hint
    // just before it has already slowed the game).
    const auto area = Panel("FinalShootPanel");
    ASSERT_TRUE(area);
    double scale = 1;
    for (const auto& e : rec.TraceOf("timescale"))
        if (e["time"].get<double>() <= *area) scale = e["value"].get<double>();
    EXPECT_LT(scale, 0.2);
    // The goal: the line, the jingle, the win screen a second later, the next level saved.
    const auto goal = Logged("<color=lime> Game State::  Player Goaled</color>");
    ASSERT_TRUE(goal);
    EXPECT_EQ(Sounds("Win"), 1);
    EXPECT_EQ(Sounds("Cheer1") + Sounds("Cheer2") + Sounds("Cheer3"), 1) << "the crowd cheers the goal";
    EXPECT_EQ(rec.TraceOf("vibrate").size(), 1u) << "the goal buzzes";
    const auto win = Panel("WinPanel");
    ASSERT_TRUE(win);
    EXPECT_NEAR(*win - *goal, 1.0, 0.05);
    EXPECT_EQ(CommonUI::SaveSystem::GetInt("level"), 1);
    EXPECT_EQ(rec.CountLogs(LogLevel::Error), 0);
    // A tap on "Next" reloads the start scene, which plays level 2.
    Input::BeginFrame();
    Input::PointerDown(540, 360);
    Engine::Frame(1.0 / 60.0);
    Input::BeginFrame();
    Input::PointerUp(540, 360);
    Engine::Frame(1.0 / 60.0);
    Play("none.json", 3);
    const auto loads = rec.TraceOf("SceneLoadedAsync");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[1]["level"], 2);
}

TEST_F(Run, TheDeveloperPickerPlaysTheChosenLevel) {
    Vantoro::DeveloperOnly::developerMode = true; // as with --dev
    Start();
    Play("none.json", 2);
    // The small button of the main menu opens the picker.
    SceneObject* open = World::Get().Find("Open Button");
    ASSERT_NE(open, nullptr);
    open->GetComponent<Button>()->Click();
    Play("none.json", 0.1);
    Button* pick = nullptr;
    for (auto* item : FindObjectsOfType<DebuglevelItem>(true))
        if (item->levelNumber == 5) pick = item->sceneObject().GetComponent<Button>();
    ASSERT_NE(pick, nullptr);
    pick->Click();
    Play("none.json", 3);
    const auto loads = rec.TraceOf("SceneLoadedAsync");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[1]["level"], 5);
    EXPECT_EQ(loads[1]["scene"], "Level 5");
}

TEST_F(Run, TheKickerIsRemovedThreeSecondsAfterTheKick) {
    Start();
    Play("level1-bot.json", 6.3); // just past the kick
    const auto kick = When("ball", "owner", "");
    ASSERT_TRUE(kick);
    Play("none.json", *kick + 2.9 - Time::timeAsDouble());
    EXPECT_NE(World::Get().Find("Footballer 1"), nullptr);
    Play("none.json", 0.2);
    EXPECT_EQ(World::Get().Find("Footballer 1"), nullptr);
}

TEST_F(Run, RunningIntoAnObstacleLosesAndShowsTheLoseScreenTwoSecondsLater) {
    Start(0, 1); // level 2: cones across the run
    Play("level2-run-into-cones.json", 8);
    const auto hit = Logged("PlayerHitObstacle");
    const auto over = Logged("Over");
    ASSERT_TRUE(hit && over);
    EXPECT_LE(*hit, *over);
    const auto lose = Panel("LosePanel");
    ASSERT_TRUE(lose);
    EXPECT_NEAR(*lose - *over, 2.0, 0.05);
    EXPECT_EQ(CommonUI::SaveSystem::GetInt("level"), 1) << "a loss keeps the position";
}

TEST_F(Run, APassNobodyCatchesLosesSevenSecondsAfterTheKick) {
    Start();
    Play("level1-short-pass.json", 14);
    const auto kick = When("ball", "owner", "");
    const auto lost = Logged("BallWithoutAnOwner");
    ASSERT_TRUE(kick && lost);
    EXPECT_NEAR(*lost - *kick, 7.0, 0.05);
    EXPECT_FALSE(Logged("<color=lime> Game State::  Player Goaled</color>"));
}

// The level-4 catch that once froze the run: a tap-and-aim a few frames after the second
// footballer's catch made him kick without the ball ever leaving him, and a press in a frame with no
// physics step (every sixth at 60 frames a second: delays 3 and 9 here) never started his aim.
// Every timing kicks the ball away.
TEST_F(Run, AKickRightAfterACatchLaunchesTheBall) {
    const struct {
        int delay;
        bool kicks;
    } cases[] = {{1, true}, {2, true}, {3, true}, {4, true}, {5, true}, {6, true}, {9, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        TearDown();
        SetUp();
        Start(0, 3);
        InputScript first;
        auto loaded = InputScript::Load(FixturePath("scenarios/level4-first-pass.json"));
        ASSERT_TRUE(loaded) << loaded.GetError().message;
        first = std::move(*loaded);
        std::optional<std::int64_t> caught;
        std::int64_t pressed = -1;
        auto launched = [&] {
            for (const auto& e : rec.TraceOf("ball"))
                if (caught && e["frame"].get<std::int64_t>() >= *caught && e["owner"] == "") return true;
            return false;
        };
        const double end = Time::timeAsDouble() + 25.0;
        while (Time::timeAsDouble() < end && !Logged("Over") && !launched()) {
            Input::BeginFrame();
            first.Apply(Time::frameCount());
            if (!caught && When("ball", "owner", "Footballer 2")) caught = Time::frameCount();
            if (caught && pressed < 0 && Time::frameCount() == *caught + c.delay - 1) {
                pressed = Time::frameCount();
                Input::PointerDown(594, 768);
            } else if (pressed >= 0) {
                const std::int64_t step = Time::frameCount() - pressed;
                if (step == 1) Input::PointerMove(594, 572);
                if (step == 2) Input::PointerMove(594, 376);
                if (step == 4) Input::PointerUp(594, 376);
            }
            Engine::Frame(1.0 / 60.0);
        }
        ASSERT_TRUE(caught) << "the first pass must reach the second footballer";
        EXPECT_EQ(launched(), c.kicks);
        EXPECT_TRUE(launched() || Logged("Over")) << "neither a kick nor an end: the run froze";
        EXPECT_FALSE(rec.Logged("the kick was cut short"));
        // Up the pitch, towards the next team-mate: not the way the catcher faced while waiting.
        ASSERT_TRUE(Ball::Instance());
        const float z = Ball::Instance()->Position().z;
        RunSeconds(0.2);
        EXPECT_GT(Ball::Instance()->Position().z, z + 1.0f) << "the pass flies up the pitch";
    }
}

} // namespace
