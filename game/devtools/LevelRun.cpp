/*
 * Plays one level headless and reports how it went. PlayLevelOnCurrentContext turns the run
 * options into engine options, starts the application and then loops: open the input frame, let
 * the bot act, advance the engine, take the measurements. Once the bot has an outcome the loop
 * goes on for the afterResult time, and the figures are copied into the result before shutdown.
 * PlayLevel does the same inside a context of its own.
 */
#include "game/devtools/LevelRun.h"

#include "engine/app/Application.h"
#include "engine/app/Context.h"
#include "engine/app/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "game/devtools/CloseCalls.h"
#include "game/foundation/DurableFile.h"
#include "game/match/GameLevelListSettings.h"
#include "game/match/GameManager.h"
#include "game/match/LeagueSystem.h"
#include "game/player/Ring.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <time.h>

namespace Vantoro {

namespace {
// Counts the CPU time of the whole process, all threads together, so a difference of two readings
// can exceed the wall time between them.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// mkdtemp creates the folder and writes its name over the X characters, so it needs a writable
// string. An empty result means the folder could not be made.
std::string FreshDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vantoro-levelcheck-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}
} // namespace

LevelRunResult PlayLevel(const LevelRunOptions& options) {
    // A level plays in a context of its own, so it starts as in a fresh program.
    engine::Context context;
    return PlayLevelOnCurrentContext(options);
}

LevelRunResult PlayLevelOnCurrentContext(const LevelRunOptions& options) {
    LevelRunResult result;
    engine::Options o;
    o.headless = true;
    o.scene = "First Scene";
    o.hasSeed = true;
    o.seed = options.seed;
    o.fps = options.fps;
    o.screenW = options.screenW;
    o.screenH = options.screenH;
    o.trace = options.trace;
    const bool ownDir = options.dataDir.empty();
    o.dataDir = ownDir ? FreshDataDir() : options.dataDir;
    // A folder of our own is deleted at the end: its saves need not reach the disk.
    struct FlushesBack {
        // Remembers the setting on entry and restores it on leaving the function, the early return
        // after a failed start included.
        bool was = CommonUI::DurableFile::Flushes();
        ~FlushesBack() { CommonUI::DurableFile::SetFlushes(was); }
    } flushesBack;
    if (ownDir) CommonUI::DurableFile::SetFlushes(false);
    engine::Screen::SetSize(o.screenW, o.screenH);
    // The developer level request is how a chosen level is played from the start scene.
    LeagueSystem::customLevelPendingLoad = options.level;
    // Looked up before the start, so the result carries the scene name even when the start fails.
    result.sceneName = GameLevelListSettings::Instance()->GetLevelSceneName(options.level);
    if (!engine::Application::Start(o)) {
        engine::Application::Shutdown();
        return result;
    }
    result.started = true;
    LevelBot bot;
    CloseCalls closeCalls;
    bot.noisePixels = options.noisePixels;
    bot.reactionSeconds = options.reactionMs / 1000.0f;
    bot.SetSeed(options.seed);
    const double dt = 1.0 / o.fps;
    double stopAt = -1;
    const auto loopStart = std::chrono::steady_clock::now();
    const double loopCpuStart = CpuSeconds();
    for (;;) {
        engine::Input::BeginFrame();
        bot.Step();
        // With 60 fps and a stepOffsetMs of 5 the first frame lasts about 21.7 ms and the later
        // ones 16.7 ms.
        engine::Engine::Frame(result.frames == 0 ? dt + options.stepOffsetMs / 1000.0 : dt);
        ++result.frames;
        // Both measurements freeze once there is an outcome, so the time played on afterwards does
        // not change them.
        if (bot.outcome() == LevelBot::Outcome::Playing) {
            if (const GameManager* gm = GameManager::Instance()) result.coins = gm->MatchCoinAmount;
            closeCalls.Measure();
        }
        // A negative stopAt means no end is set yet, so it is set once. A result at 30 s with
        // afterResult 2.5 ends the loop at the first frame at or past 32.5 s.
        if (bot.outcome() != LevelBot::Outcome::Playing && stopAt < 0)
            stopAt = engine::Time::timeAsDouble() + options.afterResult;
        if (stopAt >= 0 && engine::Time::timeAsDouble() >= stopAt) break;
        if (engine::Application::IsQuitRequested()) break;
    }
    result.frameWallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - loopStart).count();
    result.frameCpuSeconds = CpuSeconds() - loopCpuStart;
    result.playedSeconds = engine::Time::timeAsDouble();
    result.outcome = bot.outcome();
    result.reason = bot.reason();
    result.passes = bot.passes();
    result.gameSeconds = bot.gameSeconds();
    result.events = bot.events();
    // The rings are counted before Shutdown, while the level's objects can still be found.
    for (const Ring* ring : engine::FindObjectsOfType<Ring>(true)) {
        ++result.rings;
        result.ringsPassed += ring->passed();
    }
    result.closestCall = closeCalls.closest();
    result.closestTo = CloseCalls::Name(closeCalls.closestKind());
    engine::Application::Shutdown();
    LeagueSystem::customLevelPendingLoad = 0;
    if (ownDir && !o.dataDir.empty()) {
        // With an error code remove_all reports a failed deletion without throwing, so the
        // finished result is still returned.
        std::error_code ec;
        std::filesystem::remove_all(o.dataDir, ec);
    }
    return result;
}

} // namespace Vantoro
