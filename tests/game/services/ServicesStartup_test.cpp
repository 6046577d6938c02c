// The start-up of the outside services: the analytics start whatever the tracking answer, the game
// services log a failure with its error code, and the run's events reach the analytics file.
#include "engine/services/AnalyticsClient.h"
#include "engine/services/GameServices.h"
#include "game/economy/GameEconomy.h"
#include "game/foundation/SaveSystem.h"
#include "game/services/AnalyticsInitializer.h"
#include "game/services/GameAnalytics.h"
#include "game/services/GameServicesInitializer.h"
#include "support/EngineTest.h"
#include "support/MatchShell.h"

#include <gmock/gmock.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

using namespace engine;
using namespace Vantoro;

namespace {

// Persistent data points at the test's folder before a client or component is made, so Events can
// read back from `dir` what the analytics wrote during the test.
class StartupServices : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = TempDir();
        Paths::SetPersistentDataPath(dir);
        CommonUI::SaveSystem::ResetForTests();
    }
    void TearDown() override {
        EngineTest::TearDown();
        CommonUI::SaveSystem::ResetForTests();
    }
    /// The analytics file as (event, params) pairs.
    std::vector<std::pair<std::string, nlohmann::json>> Events() const {
        // Events may still be waiting in the client. Without the flush the file could lack the
        // newest ones.
        AnalyticsClient::Flush();
        std::vector<std::pair<std::string, nlohmann::json>> out;
        std::ifstream in(dir + "/analytics.jsonl");
        // The file holds one JSON object per line. A damaged line makes parse throw, which fails
        // the test instead of dropping an event unseen.
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line);
            out.emplace_back(j["event"], j["params"]);
        }
        return out;
    }
    // Frames until `done` holds: the services finish on a thread of their own.
    bool RunUntil(const std::function<bool()>& done) {
        // Each round runs a frame and then sleeps for a millisecond, so the other thread gets time
        // to work. The limit of 5000 rounds turns a service that does not answer into a failed
        // expectation rather than a hang.
        for (int i = 0; i < 5000 && !done(); ++i) {
            RunFrames(1);
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more, so that a condition met during the last round still counts.
        return done();
    }
    std::string dir;
};

TEST_F(StartupServices, EveryTrackingAnswerStartsTheAnalytics) {
    using Outcome = void (AnalyticsInitializer::*)();
    for (Outcome answer :
         {&AnalyticsInitializer::TrackingNotDetermined, &AnalyticsInitializer::TrackingRestricted,
          &AnalyticsInitializer::TrackingDenied, &AnalyticsInitializer::TrackingAuthorized}) {
        // Each answer needs a client that has not been started yet. Without the reset, the one
        // started by the previous answer would already satisfy the last expectation, and the
        // ASSERT below would stop the test.
        Engine::Reset();
        auto* init = SceneObject::Create("Analytics")->AddComponent<AnalyticsInitializer>();
        init->SetEnabled(false); // the answer alone, without the start's own path
        ASSERT_FALSE(AnalyticsClient::IsInitialized());
        (init->*answer)();
        EXPECT_TRUE(AnalyticsClient::IsInitialized());
    }
    // Here no prompt is needed: the start alone brings them up.
    Engine::Reset();
    SceneObject::Create("Analytics")->AddComponent<AnalyticsInitializer>();
    RunFrames(1);
    EXPECT_TRUE(AnalyticsClient::IsInitialized());
}

TEST_F(StartupServices, AGameServicesFailureIsLoggedWithItsErrorCodeAndTheGameGoesOn) {
    // An error code of zero is printed like any other.
    EXPECT_EQ(GameServicesInitializer::FailureLine({0, "Could not start"}),
              "Could not start - Error Code: 0");
    auto* init = SceneObject::Create("Game StartupServices")->AddComponent<GameServicesInitializer>();
    // The spaces and the exclamation mark make the name invalid, so the start is refused with
    // InvalidArgument.
    init->environment = "Not A Valid Name!";
    RunFrames(1);
    // Just the end of the line is compared, which leaves the wording of the service's own message
    // free to change.
    const std::string line = " - Error Code: " + std::to_string(GameServices::InvalidArgument);
    auto logged = [&] {
        for (const auto& [level, message] : rec.logs)
            if (level == LogLevel::Error && message.ends_with(line)) return true;
        return false;
    };
    EXPECT_TRUE(RunUntil(logged));

    Engine::Reset();
    SceneObject::Create("Game StartupServices")->AddComponent<GameServicesInitializer>();
    RunFrames(1);
    // It waits for the end of Initializing, not for Initialized, so a failed start is reported by
    // the next line at once. The frame before it matters: a state from before the start would also
    // end this wait.
    EXPECT_TRUE(RunUntil([] { return GameServices::state() != GameServices::State::Initializing; }));
    EXPECT_EQ(GameServices::state(), GameServices::State::Initialized);
    // No environment was set on this component, so the name is the default one.
    EXPECT_EQ(GameServices::environment(), "production");
}

TEST_F(StartupServices, TheRunsEventsReachTheAnalyticsFile) {
    AnalyticsClient::Initialize();
    auto* gm = testing_support::MakeMatchController();
    SceneObject::Create("Analytics")->AddComponent<GameAnalytics>();
    RunFrames(1);
    gm->StartGame();
    // The coins are set before the loss because the level_lost event reports the amount at that
    // moment.
    gm->MatchCoinAmount = 4;
    gm->GameConditionHandler(GameStates::PlayerHitObstacle);
    gm->PlayerRevived(4);
    // Raising the balance logs no event. The drop from 500 to 380 is logged as one purchase with a
    // price of 500 - 380 = 120.
    GameEconomy::SetCoin(500);
    GameEconomy::SetCoin(380); // a skin bought
    GameAnalytics::LogAdShown("rewarded");
    GameAnalytics::LogAdFailed("interstitial", "load", "No fill");

    std::vector<std::string> names;
    nlohmann::json lost, purchase;
    for (const auto& [name, params] : Events()) {
        names.push_back(name);
        if (name == "level_lost") lost = params;
        if (name == "purchase") purchase = params;
    }
    // The match is exact in order and number, so an additional event, such as a purchase for the
    // first SetCoin, would fail here.
    EXPECT_THAT(names, testing::ElementsAre("session_start", "level_start", "level_lost", "revive",
                                            "purchase", "ad_shown", "ad_failed"));
    EXPECT_EQ(lost["cause"], "PlayerHitObstacle");
    EXPECT_EQ(lost["coins"], 4);
    EXPECT_EQ(purchase["currency"], "Coin");
    EXPECT_EQ(purchase["price"], 120);
}

} // namespace
