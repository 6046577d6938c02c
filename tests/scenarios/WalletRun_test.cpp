// The money loop as a user meets it, with the real programs on one data folder: a balance set with
// the save tool, a won run from the start scene that picks up coins, the balance read back; and the
// game killed at the goal and while the win screen shows.
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/economy/CurrencyDisplayer.h"
#include "game/economy/ScoreSystem.h"
#include "game/economy/TrophyUI.h"
#include "game/foundation/SaveSystem.h"
#include "game/match/LeagueSystem.h"
#include "support/EngineTest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Change {
    int from, to;
};

class WalletRun : public testing_support::EngineTest {
protected:
    std::string dataDir;
    std::string game = std::string(VANTORO_BINARY_DIR) + "/vantoro";

    void SetUp() override {
        EngineTest::SetUp();
        dataDir = TempDir();
    }
    std::string Save(const std::string& arguments, int* status = nullptr) const {
        const std::string command = std::string(VANTORO_BINARY_DIR) + "/vantoro-save --data-dir '" + dataDir +
                                    "' " + arguments + " 2>&1";
        std::string out;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[4096];
            for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
                out.append(buffer, got);
            const int rc = pclose(pipe);
            if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        }
        return out;
    }
    int SavedCoins() const {
        int status = -1;
        const std::string out = Save("get GameEconomy", &status);
        EXPECT_EQ(status, 0) << out;
        return nlohmann::json::parse(out, nullptr, false).value("int", -1);
    }
    /// The recorded win of level 2 (the first after the tutorial), headless, for `seconds` of game time.
    std::vector<std::string> RunArguments(const std::string& trace, const char* seconds = "40") const {
        std::vector<std::string> args = {
            game,        "--headless", "--data-dir", dataDir,
            "--seed",    "0",          "--input",    FixturePath("scenarios/level2-bot.json"),
            "--seconds", seconds};
        if (!trace.empty()) args.insert(args.end(), {"--trace", trace});
        return args;
    }
    /// Starts the program; its log (stderr, unbuffered) goes to `logTo` when given, else nowhere.
    static pid_t Launch(const std::vector<std::string>& args, int logTo = -1) {
        const pid_t child = fork();
        if (child == 0) {
            std::vector<char*> argv;
            for (const auto& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(logTo >= 0 ? logTo : quiet, 2);
            execv(argv[0], argv.data());
            _exit(127);
        }
        return child;
    }
    static std::vector<Change> CoinChanges(const std::vector<nlohmann::json>& trace) {
        std::vector<Change> out;
        for (const auto& e : trace)
            if (e.value("type", "") == "wallet" && e.value("currency", "") == "Coin")
                out.push_back({e["from"].get<int>(), e["to"].get<int>()});
        return out;
    }
    /// One whole recorded run of level 2 on a saved balance of 500: the trace's events.
    std::vector<nlohmann::json> FullRun() {
        Save("set GameEconomy 500");
        Save("set level 1");
        const std::string trace = TempDir() + "/run.jsonl";
        const pid_t child = Launch(RunArguments(trace));
        EXPECT_GT(child, 0);
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        std::vector<nlohmann::json> events;
        std::ifstream in(trace);
        for (std::string line; std::getline(in, line);)
            events.push_back(nlohmann::json::parse(line));
        return events;
    }
};

TEST_F(WalletRun, AWonRunPaysItsCoinsTimesTheFactorOntoTheSavedBalance) {
    const std::vector<nlohmann::json> events = FullRun();
    bool goal = false;
    int pickupSounds = 0;
    for (const auto& e : events) {
        goal = goal || e.value("message", "").find("Player Goaled") != std::string::npos;
        pickupSounds += e.value("label", "") == "CoinCollection";
    }
    ASSERT_TRUE(goal) << "the recorded run scores";
    const std::vector<Change> changes = CoinChanges(events);
    ASSERT_GE(changes.size(), 3u);
    EXPECT_EQ(changes.front().from, 500) << "the saved balance is read before anything is written";
    int pickups = 0;
    for (std::size_t i = 0; i + 1 < changes.size(); ++i)
        pickups += changes[i].to - changes[i].from == 1;
    ASSERT_GT(pickups, 0) << "the run goes through coins";
    EXPECT_EQ(pickupSounds, pickups);
    const int payout = changes.back().to - changes.back().from;
    EXPECT_EQ(payout % pickups, 0) << "the goal pays the run's coins times a whole factor";
    EXPECT_GE(payout / pickups, 1);
    EXPECT_LE(payout / pickups, 5);
    EXPECT_EQ(SavedCoins(), 500 + pickups + payout);
    EXPECT_EQ(changes.back().to, 500 + pickups + payout);
}

// The save replaces its file whole, so a kill at any moment leaves a balance the game had written.
TEST_F(WalletRun, KillingTheGameDuringTheWinScreenKeepsTheOldOrTheNewBalance) {
    // What the game writes when nothing stops it: 500, each coin, the payout.
    std::vector<int> written{500};
    for (const Change& change : CoinChanges(FullRun()))
        written.push_back(change.to);
    const int paid = written.back();
    ASSERT_GT(paid, 500);
    // The game's log comes through a pipe as it happens: the goal is seen the moment it is logged.
    struct Case {
        const char* when;
        bool afterPayout; // wait until the payout is in the save file, then a little longer
    } cases[] = {{"at the goal", false}, {"on the win screen", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        dataDir = TempDir();
        Save("set GameEconomy 500");
        Save("set level 1");
        int log[2];
        ASSERT_EQ(pipe(log), 0);
        // Ten hours of game time: it stays on the win screen long after the goal.
        const pid_t child = Launch(RunArguments("", "36000"), log[1]);
        close(log[1]);
        ASSERT_GT(child, 0);
        FILE* lines = fdopen(log[0], "r");
        ASSERT_TRUE(lines);
        bool goal = false;
        char buffer[8192];
        while (!goal && fgets(buffer, sizeof buffer, lines))
            goal = std::string(buffer).find("Player Goaled") != std::string::npos;
        // The rest of the log is drained, so a full pipe never holds the game up.
        std::thread drain([lines] {
            char rest[8192];
            while (fgets(rest, sizeof rest, lines)) {
            }
        });
        if (goal && c.afterPayout) {
            for (int tries = 0; tries < 500 && SavedCoins() != paid; ++tries)
                usleep(10000);
            usleep(50000); // the win panels show a second of game time (a few ms here) after the goal
        }
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        drain.join();
        fclose(lines);
        ASSERT_TRUE(goal);
        ASSERT_TRUE(WIFSIGNALED(status)) << "killed before it ended by itself";

        int check = -1;
        Save("check", &check);
        EXPECT_EQ(check, 0) << "no damaged save file";
        const int balance = SavedCoins();
        EXPECT_NE(balance, 0);
        EXPECT_NE(std::find(written.begin(), written.end(), balance), written.end())
            << balance << " is a balance the game wrote";
        if (c.afterPayout) EXPECT_EQ(balance, paid);
    }
}

// In process: the start scene's menu shows what the save folder holds before anything is played.
TEST_F(WalletRun, TheStartSceneShowsTheSavedBalancesAndTrophies) {
    using namespace engine;
    Paths::SetPersistentDataPath(dataDir);
    CommonUI::SaveSystem::ResetForTests();
    Vantoro::LeagueSystem::ResetStatics();
    Vantoro::ScoreSystem::ResetScore();
    CommonUI::SaveSystem::SetInt("GameEconomy", 500);
    CommonUI::SaveSystem::SetInt("GameEconomy_gem", 3);
    CommonUI::SaveSystem::SetInt("Trophy", 2);
    CommonUI::SaveSystem::ResetForTests();
    ASSERT_TRUE(SceneManager::LoadFirstScene("First Scene"));
    RunFrames(10);
    int shown = 0;
    for (auto* d : FindObjectsOfType<Vantoro::CurrencyDisplayer>(true)) {
        if (!d->sceneObject().IsActiveInHierarchy()) continue;
        ASSERT_TRUE(d->CoinsText && d->GemsText);
        EXPECT_EQ(d->CoinsText->text, "500");
        EXPECT_EQ(d->GemsText->text, "3");
        ++shown;
    }
    EXPECT_GE(shown, 1) << "the menu shows the balance";
    auto* road = FindObjectOfType<Vantoro::TrophyUI>();
    ASSERT_TRUE(road);
    const auto cup = Sprite::Get("ui/trophy");
    EXPECT_EQ(road->trophy1->sprite, cup);
    EXPECT_EQ(road->trophy2->sprite, cup);
    EXPECT_NE(road->trophy3->sprite, cup);
    EXPECT_FALSE(road->isChestOpen);
    EXPECT_FALSE(road->RewardChestsPanel->IsActiveSelf());
    EXPECT_EQ(rec.CountLogs(LogLevel::Error), 0);
    CommonUI::SaveSystem::ResetForTests();
    Vantoro::LeagueSystem::ResetStatics();
}

} // namespace
