// Analytics event log, tracking permission, game-services start-up and the queue that brings service
// results back to the main thread.
#include "engine/services/AnalyticsClient.h"
#include "engine/services/GameServices.h"
#include "engine/services/MainThreadQueue.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace engine;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Checks services that finish work away from the caller and hand their results back at the start
// of a frame. Each test gets its own data directory, where the analytics log and the game-services
// record are written, so files can be read back, damaged or made unwritable. Calls return first,
// then RunFrames or RunUntil lets the queued results arrive. NewContext stands for a new session:
// it resets the engine state but leaves the directory, which is how persistence is checked.
class Services : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dataDir = TempDir();
        // Must come before a service starts, as the services put their files under this path.
        Paths::SetPersistentDataPath(dataDir);
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The path is process-wide and would otherwise carry over into later tests.
        Paths::SetPersistentDataPath(""); // back to the default, resolved on next use
    }
    // Frames until `done` holds: worker threads finish in their own time.
    bool RunUntil(const std::function<bool()>& done) {
        // Gives up after 5000 passes, at least 5 seconds of sleeping, instead of hanging. The
        // condition is asked more than once a pass, so it must have no side effects.
        for (int i = 0; i < 5000 && !done(); ++i) {
            RunFrames(1);
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // A missing file gives no lines, while a line that is not whole JSON makes parse throw and
    // fails the test. Flush first, or events may not be in the file yet.
    static std::vector<nlohmann::json> ReadLines(const std::string& path) {
        std::vector<nlohmann::json> out;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);)
            out.push_back(nlohmann::json::parse(line));
        return out;
    }

    std::string dataDir;
};

TEST_F(Services, QueuedWorkRunsAtLaterFrameStartsInRealTime) {
    std::vector<std::string> ran;
    MainThreadQueue::Post([&] {
        ran.push_back("first@" + std::to_string(Time::frameCount()));
        // Work posted by running work waits for the next frame instead of joining the current
        // round, hence frame 0 and then frame 1.
        MainThreadQueue::Post([&] { ran.push_back("nested@" + std::to_string(Time::frameCount())); });
    });
    // The clock already reads (n + 1) / 60 when frame n starts, so half a second, 30 / 60, falls
    // on frame 29.
    MainThreadQueue::PostAfter(0.5, [&] { ran.push_back("later@" + std::to_string(Time::frameCount())); });
    // Still waiting after 40 frames, about 0.67 seconds; NewContext then drops it unrun.
    MainThreadQueue::PostAfter(9, [&] { ran.push_back("dropped"); });
    EXPECT_TRUE(ran.empty());
    Time::SetTimeScale(0.0f);
    RunFrames(40); // frame 29 is the first to start at 0.5 s of real time
    EXPECT_THAT(ran, ElementsAre("first@0", "nested@1", "later@29"));
    NewContext();
    EXPECT_EQ(MainThreadQueue::pending(), 0u);
}

TEST_F(Services, AnalyticsEventsAreAppendedAsJsonLines) {
    AnalyticsClient::LogEvent("app_open"); // before start: kept until the log opens
    AnalyticsClient::Initialize();
    AnalyticsClient::LogEvent("level_won", {{"level", 3}, {"coins", 150}});
    // Frames 0 and 1 pass, so the next event is stamped with frame 2.
    RunFrames(2);
    AnalyticsClient::LogEvent("skin_bought", {{"skin", "red"}});
    AnalyticsClient::Flush();
    std::string path = dataDir + "/analytics.jsonl";
    EXPECT_EQ(AnalyticsClient::filePath(), path);
    auto lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 4u);
    // The session start comes first although app_open was logged before Initialize; the early
    // event is written after it.
    EXPECT_EQ(lines[0]["event"], "session_start");
    EXPECT_EQ(lines[1]["event"], "app_open");
    EXPECT_EQ(lines[2]["event"], "level_won");
    EXPECT_EQ(lines[2]["params"], nlohmann::json({{"level", 3}, {"coins", 150}}));
    EXPECT_EQ(lines[3]["frame"], 2);
    // The unescaped dots stand for any character: only the shape is checked, down to three
    // fraction digits and the closing Z.
    EXPECT_THAT(lines[3]["utc"].get<std::string>(), testing::MatchesRegex("....-..-..T..:..:..\\....Z"));

    // A new session appends.
    NewContext();
    AnalyticsClient::Initialize();
    AnalyticsClient::Flush();
    // The four earlier lines plus the session start of the second session.
    EXPECT_EQ(ReadLines(path).size(), 5u);
}

TEST_F(Services, BadAnalyticsEventsAreLoggedAndDropped) {
    AnalyticsClient::Initialize();
    AnalyticsClient::LogEvent("");
    AnalyticsClient::LogEvent("9lives");
    AnalyticsClient::LogEvent("level won");
    // One event for each rule: an empty name, a leading digit, a space, a name of 41 characters
    // and, below, parameters that are an array instead of an object.
    AnalyticsClient::LogEvent(std::string(41, 'a'));
    AnalyticsClient::LogEvent("level_won", nlohmann::json::array({1, 2}));
    AnalyticsClient::Flush();
    EXPECT_EQ(rec.CountLogs(LogLevel::Error), 5);
    EXPECT_EQ(ReadLines(dataDir + "/analytics.jsonl").size(), 1u); // the session start only
}

TEST_F(Services, UnwritableAnalyticsLogIsReportedOnTheMainThread) {
    // A plain file stands where a directory is needed, so nothing can be created beneath it.
    std::ofstream(dataDir + "/file") << "x";
    Paths::SetPersistentDataPath(dataDir + "/file/sub");
    AnalyticsClient::Initialize();
    AnalyticsClient::LogEvent("level_won");
    AnalyticsClient::Flush();
    // The write has failed by now, but its report waits for a frame so that it is logged on the
    // main thread.
    EXPECT_FALSE(rec.Logged("Analytics log not written"));
    RunFrames(1);
    EXPECT_TRUE(rec.Logged("Analytics log not written"));
}

TEST_F(Services, TrackingIsAuthorisedWithoutAPrompt) {
    EXPECT_FALSE(AnalyticsClient::TrackingPermissionRequired());
    std::vector<TrackingAuthorization> answers;
    AnalyticsClient::RequestTrackingPermission([&](TrackingAuthorization a) { answers.push_back(a); });
    // Even an answer that needs no prompt arrives later, and exactly once.
    EXPECT_TRUE(answers.empty());
    RunFrames(3);
    EXPECT_THAT(answers, ElementsAre(TrackingAuthorization::Authorized));
    EXPECT_EQ(AnalyticsClient::trackingAuthorization(), TrackingAuthorization::Authorized);
}

TEST_F(Services, GameServicesReportSuccessOnTheMainThread) {
    const auto mainThread = std::this_thread::get_id();
    int calls = 0;
    bool onMain = false, failed = false;
    GameServices::InitializationOptions options;
    options.SetEnvironmentName("production");
    // The callback gets null for success and a pointer to the failure otherwise.
    GameServices::InitializeAsync(options, [&](const GameServices::RequestFailure* f) {
        ++calls;
        failed = f != nullptr;
        onMain = std::this_thread::get_id() == mainThread;
    });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(GameServices::state(), GameServices::State::Initializing);
    // Joining the start under way shares its result.
    GameServices::InitializeAsync(options,
                                  [&](const GameServices::RequestFailure* f) { calls += f ? 100 : 1; });
    // The joined callback adds 1 for success and 100 for failure, so a total of 2 means both were
    // called and the join succeeded. Waiting for at least 2 lets a failed join end the wait and be
    // reported by the next check.
    ASSERT_TRUE(RunUntil([&] { return calls >= 2; }));
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(onMain);
    EXPECT_EQ(GameServices::state(), GameServices::State::Initialized);
    EXPECT_EQ(GameServices::environment(), "production");
    // A copy, so that it can be compared after NewContext.
    std::string id = GameServices::playerId();
    EXPECT_THAT(id, testing::MatchesRegex("[0-9a-f]{32}"));

    // The player id lasts across sessions.
    NewContext();
    calls = 0;
    GameServices::InitializeAsync(options, [&](const GameServices::RequestFailure*) { ++calls; });
    ASSERT_TRUE(RunUntil([&] { return calls == 1; }));
    EXPECT_EQ(GameServices::playerId(), id);
}

TEST_F(Services, GameServicesFailWithMessageAndCode) {
    std::ofstream(dataDir + "/file") << "x";
    struct Case {
        std::string environment;
        std::string dataDir;
        int code;
        const char* message;
    } cases[] = {
        {"", dataDir, GameServices::InvalidArgument, "Invalid environment name \"\""},
        {"Production!", dataDir, GameServices::InvalidArgument, "Invalid environment name"},
        {"production", dataDir + "/file/sub", GameServices::StorageUnavailable, "Cannot write"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment + " in " + c.dataDir);
        // Each case needs a fresh context, or the state left by the previous start would affect
        // it.
        NewContext();
        Paths::SetPersistentDataPath(c.dataDir);
        std::optional<GameServices::RequestFailure> failure;
        bool done = false;
        GameServices::InitializeAsync(GameServices::InitializationOptions().SetEnvironmentName(c.environment),
                                      [&](const GameServices::RequestFailure* f) {
                                          done = true;
                                          // Copied out so that the checks can run after the
                                          // callback has returned.
                                          if (f) failure = *f;
                                      });
        // Even a bad environment name, which needs no storage, is reported later and not inside
        // the call.
        EXPECT_FALSE(done);
        ASSERT_TRUE(RunUntil([&] { return done; }));
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->errorCode, c.code);
        EXPECT_THAT(failure->message, HasSubstr(c.message));
        EXPECT_NE(GameServices::state(), GameServices::State::Initialized);
    }
}

TEST_F(Services, GameServicesRecoverFromADamagedRecordAndRefuseASecondEnvironment) {
    // The record breaks off in the middle of the object, as after an interrupted write.
    std::ofstream(dataDir + "/game-services.json") << "{\"playerId\": 12";
    bool done = false;
    // done becomes true on success alone; a failure would let RunUntil run out and return false.
    GameServices::InitializeAsync({}, [&](const GameServices::RequestFailure* f) { done = !f; });
    ASSERT_TRUE(RunUntil([&] { return done; }));
    EXPECT_TRUE(rec.Logged("game-services.json was damaged"));
    EXPECT_THAT(GameServices::playerId(), testing::MatchesRegex("[0-9a-f]{32}"));

    // -1 means not called and 0 means success, so both differ from the expected conflict.
    int code = -1;
    GameServices::InitializeAsync(
        GameServices::InitializationOptions().SetEnvironmentName("staging"),
        [&](const GameServices::RequestFailure* f) { code = f ? f->errorCode : 0; });
    RunFrames(1);
    EXPECT_EQ(code, GameServices::Conflict);
    EXPECT_EQ(GameServices::environment(), "production");
}

} // namespace
