// The first level teaches the game: on a fresh data folder its three hints come in order along
// the run played with the bot's recorded touches, and the level is won; the next play of it shows
// no hint at all and is won as a plain level.
#include "engine/input/InputScript.h"
#include "game/devtools/LevelBot.h"
#include "game/economy/ScoreSystem.h"
#include "game/foundation/SaveSystem.h"
#include "game/match/LeagueSystem.h"
#include "game/match/TutorialManager.h"
#include "support/EngineTest.h"

#include <string>
#include <vector>

using namespace engine;
using namespace Vantoro;

namespace {

class TutorialLevel : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Paths::SetPersistentDataPath(TempDir());
        CommonUI::SaveSystem::ResetForTests();
        LeagueSystem::ResetStatics();
        ScoreSystem::ResetScore();
        Screen::SetSize(1080, 1920);
    }
    void TearDown() override {
        EngineTest::TearDown();
        CommonUI::SaveSystem::ResetForTests();
        LeagueSystem::ResetStatics();
    }
    std::vector<std::string> Hints() const {
        std::vector<std::string> out;
        for (const auto& e : rec.TraceOf("tutorial"))
            out.push_back(e["state"]);
        return out;
    }
    bool Won() const { return rec.Logged("<color=lime> Game State::  Player Goaled</color>"); }
    /// Any hint panel of the level visible in this frame.
    static bool AHintShows() {
        for (auto* manager : FindObjectsOfType<TutorialManager>(true))
            for (auto* hint : {manager->dodgeUIObject.Get(), manager->passingUIObject.Get(),
                               manager->goalingUIObject.Get()})
                if (hint && hint->IsActiveInHierarchy()) return true;
        return false;
    }
};

TEST_F(TutorialLevel, TeachesDodgePassAndGoalInOrderOnceThenPlaysPlain) {
    ASSERT_TRUE(SceneManager::LoadFirstScene("First Scene"));
    InputScript touches;
    auto loaded = InputScript::Load(FixturePath("scenarios/level1-bot.json"));
    ASSERT_TRUE(loaded) << loaded.GetError().message;
    touches = std::move(*loaded);
    bool hintSeen = false;
    while (Time::timeAsDouble() < 14) {
        Input::BeginFrame();
        touches.Apply(Time::frameCount());
        Engine::Frame(1.0 / 60.0);
        hintSeen |= AHintShows();
    }
    EXPECT_TRUE(hintSeen);
    EXPECT_EQ(Hints(), (std::vector<std::string>{"Dodge", "None", "Pass", "None", "Goaling"}));
    // The pass hint comes before the kick, the shot hint before the final-shoot screen.
    const auto hints = rec.TraceOf("tutorial");
    double kick = -1, area = -1;
    for (const auto& e : rec.TraceOf("ball"))
        if (e["owner"] == "" && kick < 0) kick = e["time"];
    for (const auto& e : rec.TraceOf("panel"))
        if (e["tag"] == "FinalShootPanel" && e["shown"] == true && area < 0) area = e["time"];
    ASSERT_EQ(hints.size(), 5u);
    EXPECT_LT(hints[2]["time"].get<double>(), kick);
    EXPECT_LT(hints[4]["time"].get<double>(), area);
    ASSERT_TRUE(Won());
    EXPECT_EQ(CommonUI::SaveSystem::GetInt(TutorialManager::finishedSaveKey), 1);
    EXPECT_EQ(rec.CountLogs(LogLevel::Error), 0);

    // The same level again (the league replays it in later countries): no hint, still won.
    rec.Start();
    CommonUI::SaveSystem::ResetForTests(); // read back from the file, as a new session would
    CommonUI::SaveSystem::SetInt("level", 0);
    ASSERT_TRUE(SceneManager::LoadFirstScene("First Scene"));
    LevelBot bot;
    hintSeen = false;
    const double end = Time::timeAsDouble() + 30;
    while (bot.outcome() == LevelBot::Outcome::Playing && Time::timeAsDouble() < end) {
        Input::BeginFrame();
        bot.Step();
        Engine::Frame(1.0 / 60.0);
        hintSeen |= AHintShows();
    }
    ASSERT_FALSE(rec.TraceOf("SceneLoadedAsync").empty());
    EXPECT_EQ(rec.TraceOf("SceneLoadedAsync").back()["level"], 1);
    EXPECT_EQ(bot.outcome(), LevelBot::Outcome::Won) << bot.reason();
    EXPECT_FALSE(hintSeen);
    EXPECT_TRUE(Hints().empty());
    EXPECT_EQ(rec.CountLogs(LogLevel::Error), 0);
}

// Hand-written touches of someone new to the game in a 540 x 960 window, each made a moment after
// its hint shows: a slide round the cones, a pull to the team-mate, a touch to run on, a slide to
// line up with the goal and the shot.
TEST_F(TutorialLevel, AFirstTimePlayerFollowingTheHintsWins) {
    Screen::SetSize(540, 960);
    ASSERT_TRUE(SceneManager::LoadFirstScene("First Scene"));
    InputScript touches;
    auto loaded = InputScript::Load(FixturePath("scenarios/level1-first-time-player.json"));
    ASSERT_TRUE(loaded) << loaded.GetError().message;
    touches = std::move(*loaded);
    while (Time::timeAsDouble() < 16 && !Won()) {
        Input::BeginFrame();
        touches.Apply(Time::frameCount());
        Engine::Frame(1.0 / 60.0);
    }
    EXPECT_EQ(Hints(), (std::vector<std::string>{"Dodge", "None", "Pass", "None", "Goaling"}));
    EXPECT_TRUE(Won());
}

} // namespace
