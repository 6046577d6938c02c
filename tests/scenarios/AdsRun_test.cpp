// Ads and the revive from the start scene: a lost level revived by a watched ad and then won, the
// interstitial after a win, the coin-reward button from the main menu, and a failing ad network that
// leaves each road on a usable screen. In-process runs with the bot, and the real program with
// input scripts and --ads.
#include "engine/input/InputScript.h"
#include "engine/services/AnalyticsClient.h"
#include "game/devtools/LevelBot.h"
#include "game/economy/ScoreSystem.h"
#include "game/foundation/SaveSystem.h"
#include "game/match/GameManager.h"
#include "game/match/LeagueSystem.h"
#include "game/player/Ball.h"
#include "game/services/Reviver.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <sys/wait.h>

using namespace engine;
using namespace Vantoro;

namespace {

// Drives the ad and revive flows on a temporary data folder. The first test steps the engine
// inside this process and reads the recorder's events through When and Ad; the others start the
// built program headless and read back the trace file it writes. For those, the save file is
// prepared with the save tool before the launch, Program runs and parses, and AdEvents, Has and
// LastShown pick out what the checks need. dataDir ties save, trace and analytics together, so a
// run sees whatever an earlier step left in that folder.
class AdsRun : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dataDir = TempDir();
        Paths::SetPersistentDataPath(dataDir);
        // Saves, league and score are static, so without these resets a test would start with what
        // an earlier one in the same process left behind.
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

    // Gives the time of the first event whose key holds the value and which comes strictly later
    // than `after`, or nullopt when there is none. The default of -1 lets in events at time 0.
    std::optional<double> When(const std::string& type, const std::string& key,
                               const nlohmann::ordered_json& value, double after = -1) const {
        for (const auto& e : rec.TraceOf(type))
            if (e.contains(key) && e[key] == value && e["time"].get<double>() > after)
                return e["time"].get<double>();
        return std::nullopt;
    }
    // The same search among ad events. Because `after` is exclusive, a caller who accepts an event
    // at the same instant as another passes a slightly earlier time.
    std::optional<double> Ad(const char* kind, const char* event, double after = -1) const {
        for (const auto& e : rec.TraceOf("ad"))
            if (e["kind"] == kind && e["event"] == event && e["time"].get<double>() > after)
                return e["time"].get<double>();
        return std::nullopt;
    }

    /// Runs the program headless on this test's data folder; its trace as JSON lines.
    std::vector<nlohmann::json> Program(const std::string& arguments, int* status = nullptr,
                                        std::string* log = nullptr) const {
        const std::string trace = dataDir + "/trace.jsonl";
        // The folder can be used for several runs; without this, a program that wrote no trace
        // would be judged by the previous run's lines.
        std::remove(trace.c_str());
        // `arguments` goes in unquoted because it holds several options, so a path inside it must
        // bring its own quotes, as Script does. Errors are merged into the output so that `log`
        // has both.
        const std::string command = std::string(VANTORO_BINARY_DIR) + "/vantoro --headless --data-dir '" +
                                    dataDir + "' --trace '" + trace + "' " + arguments + " 2>&1";
        std::string out;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[4096];
            // Reads to the end before closing: pclose waits for the program, which would itself
            // block on a full pipe that nobody empties.
            for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
                out.append(buffer, got);
            const int rc = pclose(pipe);
            // Only a normal exit has an exit code; anything else gives -1, which cannot be
            // mistaken for the 0 the tests expect.
            if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        }
        if (log) *log = out;
        std::vector<nlohmann::json> lines;
        std::ifstream in(trace);
        // With exceptions turned off, a malformed line goes into the list as a discarded value
        // instead of throwing here.
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line, nullptr, false));
        return lines;
    }
    static std::vector<std::string> AdEvents(const std::vector<nlohmann::json>& trace, const char* kind) {
        std::vector<std::string> out;
        for (const auto& e : trace)
            if (e.value("type", "") == "ad" && e.value("kind", "") == kind) out.push_back(e["event"]);
        return out;
    }
    static bool Has(const std::vector<nlohmann::json>& trace, const char* type, const char* key,
                    const nlohmann::json& value) {
        for (const auto& e : trace)
            if (e.value("type", "") == type && e.contains(key) && e[key] == value) return true;
        return false;
    }
    /// The last panel shown, by tag.
    static std::string LastShown(const std::vector<nlohmann::json>& trace) {
        // Hide events are passed over, so this is the latest panel opened even if it has closed
        // since, and empty when none was shown.
        std::string tag;
        for (const auto& e : trace)
            if (e.value("type", "") == "panel" && e.value("shown", false)) tag = e["tag"];
        return tag;
    }
    // The stored number counts from zero: 2 is the level the scripts call level 3, and 0 is level
    // 1.
    void SetLevel(int level) const {
        const std::string command = std::string(VANTORO_BINARY_DIR) + "/vantoro-save --data-dir '" + dataDir +
                                    "' set level " + std::to_string(level) + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    std::string Script(const char* name) const {
        return "'" + FixturePath(std::string("scenarios/") + name) + "'";
    }

    // Read at each call, so a test can swap in a fresh folder midway, as the failing-network test
    // does for each mode.
    std::string dataDir;
};

TEST_F(AdsRun, ALostLevelIsRevivedBehindTheLastHolderWithItsCoinsAndThenWon) {
    CommonUI::SaveSystem::SetInt("level", 2);
    ASSERT_TRUE(SceneManager::LoadFirstScene("First Scene"));
    auto loaded = InputScript::Load(FixturePath("scenarios/level3-run-at-the-defender.json"));
    ASSERT_TRUE(loaded) << loaded.GetError().message;
    const InputScript& touches = *loaded;
    std::unique_ptr<LevelBot> bot;
    int coinsAtLoss = -1;
    float holderZ = 0;
    engine::Ref<Transform> holder;
    // A null owner and the shot ball are skipped, so `holder` keeps the last carrier while the
    // ball is in the air.
    Ball::onBallChangeOwner.AddListener(this, std::function<void(Transform*)>([&](Transform* t) {
                                            if (t && !t->sceneObject().CompareTag("ShotBall")) holder = t;
                                        }));
    // The ball's event outlives the test: this listener must not.
    struct Withdraw {
        void* owner;
        // Done in a destructor because a failed ASSERT returns early, and the listener captures
        // locals of this test by reference.
        ~Withdraw() { Ball::onBallChangeOwner.RemoveAll(owner); }
    } withdraw{this};
    // Stops at the bot's verdict, or after 90 seconds of game time so that a stuck run fails
    // instead of hanging. One driver feeds the input in each frame: the recorded touches before
    // the loss, the bot after it.
    while (Time::timeAsDouble() < 90 && !(bot && bot->outcome() != LevelBot::Outcome::Playing)) {
        Input::BeginFrame();
        if (bot)
            bot->Step();
        else
            touches.Apply(Time::frameCount());
        auto* gm = GameManager::Instance();
        if (!bot && gm && gm->isGameOver) {
            // The run is lost: from here on the countdown asks for the ad, and a person plays on.
            coinsAtLoss = gm->MatchCoinAmount;
            // Copied now because the revive loads the scene again, and the carrier's transform
            // does not survive that.
            if (holder) holderZ = holder->position().z;
            bot = std::make_unique<LevelBot>();
            // The finger that ran him into the defender comes off the screen.
            const nlohmann::json up = {
                {"events", {{{"frame", 0}, {"pointer", "up"}, {"x", 594.0}, {"y", 768.0}}}}};
            auto lift = InputScript::Parse(up, "lift");
            ASSERT_TRUE(lift) << lift.GetError().message;
            // The event sits at frame 0 of its own one-event script, so it is applied as frame 0
            // whatever the real frame count. This happens before Engine::Frame, so the lift counts
            // in this same frame.
            lift->Apply(0);
        }
        Engine::Frame(1.0 / 60.0);
    }
    ASSERT_TRUE(bot) << "the run was never lost";
    const auto lost = When("log", "message", "PlayerHitEnemy");
    ASSERT_TRUE(lost);
    const auto shown = Ad("rewarded", "shown", *lost);
    const auto rewarded = Ad("rewarded", "rewarded", *lost);
    ASSERT_TRUE(shown && rewarded);
    EXPECT_GE(*shown - *lost, 5.0) << "the countdown ran first";
    // The millisecond of slack accepts a request made at the very instant of the reward, yet still
    // rules out the one that fetched the ad just used.
    EXPECT_TRUE(Ad("rewarded", "requested", *rewarded - 0.001)) << "the used ad is replaced";
    auto revives = rec.TraceOf("revive");
    ASSERT_EQ(revives.size(), 1u);
    // The revive point lies 3 units behind the last holder: a loss at z 40 restarts at z 37.
    EXPECT_NEAR(revives[0]["z"].get<double>(), holderZ - 3.0, 0.01);
    EXPECT_EQ(revives[0]["coins"], coinsAtLoss);
    EXPECT_GE(revives[0]["enemies"].get<int>(), 1) << "the defender who tackled him is gone";
    EXPECT_EQ(bot->outcome(), LevelBot::Outcome::Won) << bot->reason();
    const auto goal = When("log", "message", "<color=lime> Game State::  Player Goaled</color>");
    ASSERT_TRUE(goal);
    EXPECT_GT(*goal, revives[0]["time"].get<double>());
    // The run's life in the analytics file.
    AnalyticsClient::Flush();
    std::ifstream in(dataDir + "/analytics.jsonl");
    std::vector<std::string> events;
    for (std::string line; std::getline(in, line);) {
        const auto e = nlohmann::json::parse(line)["event"].get<std::string>();
        if (e != "session_start") events.push_back(e);
    }
    // Order and further events are ignored; only the presence of these five is checked.
    EXPECT_THAT(events,
                testing::IsSupersetOf({"level_start", "level_lost", "ad_shown", "revive", "level_won"}));
}

TEST_F(AdsRun, TheProgramLosesLevelThreeRevivesAndScores) {
    // The touches of the run above: into the defender, then the bot's from the revive on.
    SetLevel(2);
    int status = -1;
    const auto trace =
        Program("--ads ok --seconds 40 --input " + Script("level3-lose-revive-score.json"), &status);
    EXPECT_EQ(status, 0);
    // The closing requested and loaded pair is the replacement fetched once the first ad has been
    // used.
    EXPECT_THAT(AdEvents(trace, "rewarded"), testing::ElementsAre("requested", "loaded", "shown", "rewarded",
                                                                  "closed", "requested", "loaded"));
    // -1 means never seen. The checks below compare each time with the one before it, so a missing
    // event fails its own comparison.
    double lost = -1, rewarded = -1, reload = -1, revive = -1, goal = -1, interstitial = -1;
    for (const auto& e : trace) {
        const std::string type = e.value("type", "");
        const double time = e.value("time", -1.0);
        if (e.value("message", "") == "PlayerHitEnemy") lost = time;
        if (type == "ad" && e["kind"] == "rewarded" && e["event"] == "rewarded") rewarded = time;
        // The scene is also loaded at startup, so only loads after the reward count, and only the
        // first of those is kept.
        if (type == "scene" && e["op"] == "load" && e["name"] == "First Scene" && rewarded > 0 && reload < 0)
            reload = time;
        if (type == "revive") revive = time;
        if (e.value("message", "") == "<color=lime> Game State::  Player Goaled</color>") goal = time;
        if (type == "ad" && e["kind"] == "interstitial" && e["event"] == "shown") interstitial = time;
    }
    EXPECT_GT(lost, 0);
    EXPECT_GT(rewarded, lost);
    EXPECT_GT(reload, rewarded - 0.001) << "the start scene is loaded again after the reward";
    EXPECT_GT(revive, reload);
    EXPECT_GT(goal, revive);
    // The interstitial follows the goal by one second: a goal at 30.00 accepts 30.95 to 31.05.
    EXPECT_NEAR(interstitial - goal, 1.0, 0.05);
    EXPECT_EQ(LastShown(trace), "WinPanel");
}

TEST_F(AdsRun, ARevivedRunStartsPastTheConesItRanInto) {
    // The finger stays down and nothing steers: the carrier runs into the first cones, the countdown
    // asks for the ad, and the revive puts him back a little before them.
    const auto trace =
        Program("--ads ok --seed 0 --seconds 45 --input " + Script("level2-run-into-cones.json"));
    const nlohmann::json* revive = nullptr;
    int losses = 0;
    bool finalShot = false;
    for (const auto& e : trace) {
        if (e.value("type", "") == "revive") revive = &e;
        const std::string message = e.value("message", "");
        if (message.find("Game State::Lose") != std::string::npos) ++losses;
        // Counts only once the revive has been seen, so a final shot before the loss would not do.
        // Losses are counted over the whole trace, so the one expected is the loss that led to the
        // revive.
        if (revive && message.find("Game State::FinalShoot") != std::string::npos) finalShot = true;
    }
    ASSERT_NE(revive, nullptr);
    EXPECT_GE((*revive)["obstacles"].get<int>(), 1) << "the cones of the loss are cleared";
    EXPECT_EQ(losses, 1) << "not the same cones again";
    EXPECT_TRUE(finalShot) << "the revived run reaches the goal area";
}

TEST_F(AdsRun, AWonLevelIsFollowedByTheInterstitial) {
    int status = -1;
    const auto trace = Program("--ads ok --seconds 30 --input " + Script("level1-bot.json"), &status);
    EXPECT_EQ(status, 0);
    EXPECT_THAT(AdEvents(trace, "interstitial"),
                testing::ElementsAre("requested", "loaded", "shown", "closed", "requested", "loaded"));
    double goal = -1, shown = -1;
    for (const auto& e : trace) {
        if (e.value("message", "") == "<color=lime> Game State::  Player Goaled</color>") goal = e["time"];
        if (e.value("type", "") == "ad" && e.value("event", "") == "shown") shown = e["time"];
    }
    ASSERT_GT(goal, 0);
    EXPECT_NEAR(shown - goal, 1.0, 0.05);
}

TEST_F(AdsRun, TheCoinRewardButtonPaysItsCoinsAndTheBalanceIsSaved) {
    const std::string save = std::string(VANTORO_BINARY_DIR) + "/vantoro-save --data-dir '" + dataDir + "' ";
    ASSERT_EQ(std::system((save + "set LevelLoadCount 6 >/dev/null").c_str()), 0);
    ASSERT_EQ(std::system((save + "set GameEconomy 25 >/dev/null").c_str()), 0);
    int status = -1;
    const auto trace = Program("--ads ok --seconds 14 --input " + Script("menu-coin-ad.json"), &status);
    EXPECT_EQ(status, 0);
    EXPECT_THAT(AdEvents(trace, "rewarded"), testing::IsSupersetOf({"shown", "rewarded"}));
    FILE* pipe = popen((save + "get GameEconomy").c_str(), "r");
    ASSERT_TRUE(pipe);
    // Zero-filled and read one byte short, so the text is always terminated for the parser.
    char buffer[256] = {};
    fread(buffer, 1, sizeof buffer - 1, pipe);
    pclose(pipe);
    // 25 coins saved beforehand plus 300 from the ad make 325. A separate process reads the
    // balance, so the payout must have reached the disk.
    EXPECT_EQ(nlohmann::json::parse(buffer, nullptr, false).value("int", -1), 325);
}

TEST_F(AdsRun, AFailingNetworkLeavesEveryRoadOnAUsableScreen) {
    for (const char* mode : {"fail-load", "fail-show"}) {
        SCOPED_TRACE(mode);
        dataDir = TempDir(); // level 1's recorded touches are a first play's: its tutorial on
        SetLevel(2);
        int status = -1;
        std::string log;
        auto trace = Program(std::string("--ads ") + mode + " --seconds 20 --input " +
                                 Script("level3-run-at-the-defender.json"),
                             &status, &log);
        EXPECT_EQ(status, 0);
        EXPECT_FALSE(Has(trace, "revive", "type", "revive"));
        EXPECT_EQ(LastShown(trace), "LosePanel") << "the lose screen stays, its retry button with it";
        // The message tells the two failures apart: with fail-load there is no ad to offer, with
        // fail-show one is there but does not open.
        EXPECT_THAT(log, testing::HasSubstr(std::string(mode) == "fail-load"
                                                ? "No rewarded ad is loaded yet"
                                                : "The rewarded ad could not be shown"));

        // Now the winning road, in the same folder: the level goes back to the one the bot script
        // was recorded on.
        SetLevel(0);
        trace = Program(std::string("--ads ") + mode + " --seconds 25 --input " + Script("level1-bot.json"),
                        &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(LastShown(trace), "WinPanel");
        EXPECT_THAT(AdEvents(trace, "interstitial"), testing::Not(testing::Contains("shown")));
    }
}

} // namespace
