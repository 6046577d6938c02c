// The opponents in whole runs from the start scene, driven by recorded touches: the final shot is a
// duel with the goalkeeper and the run to it a dodge of the defenders.
#include "engine/input/InputScript.h"
#include "game/economy/ScoreSystem.h"
#include "game/foundation/SaveSystem.h"
#include "game/match/LeagueSystem.h"
#include "game/npc/GoalKeeperStateMachine.h"
#include "support/EngineTest.h"

#include <optional>
#include <string>

using namespace engine;
using namespace Vantoro;

namespace {

// Plays whole levels from the saved position to their win or loss and judges the opponents by the
// trace they leave. Each test calls Play, which stores the level, loads the first scene and feeds
// a recorded touch script frame by frame; the test then looks up events through When and its
// shorthands and compares their times. The tests come in pairs on one level, so the touches decide
// between loss and win. Saves and league data are static state, cleared both before and after each
// test so that no run starts from another's progress.
class Opponents : public testing_support::EngineTest {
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
    /// Plays level `level` (1-based) of the first country with an input script for `seconds`.
    void Play(int level, const std::string& script, double seconds) {
        // The save counts levels from zero, so Play(2, ...) stores 1. It is written before the
        // load so that the run starts on that level.
        CommonUI::SaveSystem::SetInt("level", level - 1);
        ASSERT_TRUE(SceneManager::LoadFirstScene("First Scene"));
        InputScript touches;
        auto loaded = InputScript::Load(FixturePath("scenarios/" + script));
        ASSERT_TRUE(loaded) << loaded.GetError().message;
        touches = std::move(*loaded);
        const double end = Time::timeAsDouble() + seconds;
        // The length is measured in game time, not in frames: 12 seconds take about 720 frames at
        // normal speed, and more whenever the game slows time.
        while (Time::timeAsDouble() < end) {
            Input::BeginFrame();
            touches.Apply(Time::frameCount());
            Engine::Frame(1.0 / 60.0);
        }
    }
    std::optional<double> When(const std::string& type, const std::string& key,
                               const std::string& value) const {
        // Entries are scanned in order and the first match wins, so an empty owner yields the
        // first kick, not a later one. The key is checked first because a const JSON object must
        // not be indexed with a missing key.
        for (const auto& e : rec.TraceOf(type))
            if (e.contains(key) && e[key] == value) return e["time"].get<double>();
        return std::nullopt;
    }
    std::optional<double> Logged(const std::string& message) const { return When("log", "message", message); }
    std::optional<double> Keeper(const std::string& state) const { return When("keeper", "state", state); }
    std::optional<double> Shown(const std::string& tag) const {
        for (const auto& e : rec.TraceOf("panel"))
            if (e["tag"] == tag && e["shown"] == true) return e["time"].get<double>();
        return std::nullopt;
    }
    static constexpr const char* Goal = "<color=lime> Game State::  Player Goaled</color>";
};

TEST_F(Opponents, AShotStraightAtTheKeeperIsHeldAndTheRunIsLost) {
    Play(2, "level2-shot-at-keeper.json", 17);
    const auto prepare = Keeper("PrepareToInterceptState");
    const auto dive = Keeper("DiveState");
    const auto caught = Keeper("CaughtBallState");
    ASSERT_TRUE(prepare && dive && caught);
    EXPECT_LT(*prepare, *dive);
    EXPECT_LT(*dive, *caught);
    EXPECT_FALSE(Logged(Goal));
    auto* keeper = GoalKeeper::GoalKeeperStateMachine::Instance();
    ASSERT_TRUE(keeper);
    EXPECT_TRUE(keeper->IsBallCaught());
    EXPECT_EQ(Ball::Instance()->transform().parent(), keeper->rightHand.Get());
    // Nobody of his side owns the ball again: the run is lost seven seconds after the kick.
    const auto kick = When("ball", "owner", "");
    const auto lost = Logged("BallWithoutAnOwner");
    ASSERT_TRUE(kick && lost);
    EXPECT_GT(*lost, *caught);
    EXPECT_TRUE(Shown("LosePanel"));
    // Still the zero-based value Play stored for level 2: the loss has not moved the player on.
    EXPECT_EQ(CommonUI::SaveSystem::GetInt("level"), 1);
}

TEST_F(Opponents, TheSameLevelShotToTheFarCornerIsAGoal) {
    Play(2, "level2-shot-to-far-corner.json", 12);
    ASSERT_TRUE(Keeper("DiveState"));
    const auto goal = Logged(Goal);
    ASSERT_TRUE(goal);
    EXPECT_TRUE(Keeper("MissedShotState"));
    EXPECT_FALSE(Keeper("CaughtBallState"));
    EXPECT_TRUE(Shown("WinPanel"));
}

TEST_F(Opponents, RunningStraightAtADefenderGetsTheCarrierTackledAndLosesTheRun) {
    Play(3, "level3-run-at-the-defender.json", 12);
    const auto chase = When("defender", "state", "RunningToPlayer");
    const auto tackle = When("defender", "state", "NearPlayer");
    const auto hit = Logged("PlayerHitEnemy");
    ASSERT_TRUE(chase && tackle && hit);
    EXPECT_LT(*chase, *tackle);
    // The two records may come slightly out of order: with the hit at 5.00 s, a tackle state at
    // 5.08 passes and one at 5.20 fails.
    EXPECT_LE(*tackle, *hit + 0.1);
    EXPECT_EQ(rec.TraceOf("defender")[0]["name"], "Defender 1");
    EXPECT_FALSE(Logged(Goal));
    EXPECT_TRUE(Shown("LosePanel"));
}

TEST_F(Opponents, TheSameLevelSteeredRoundHimIsWon) {
    Play(3, "level3-round-the-defender.json", 12);
    // Without this check a defender who never moved would also let the run be won.
    ASSERT_TRUE(When("defender", "state", "RunningToPlayer")) << "he did come for the carrier";
    EXPECT_FALSE(Logged("PlayerHitEnemy"));
    EXPECT_TRUE(Logged(Goal));
    EXPECT_TRUE(Shown("WinPanel"));
}

} // namespace
