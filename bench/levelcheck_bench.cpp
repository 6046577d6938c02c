// A whole level played headless by the level checker's bot, from the start scene to the result.
// The rate counters are game seconds simulated per wall second: for the whole run, and for its
// frames alone.
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "game/devtools/LevelRun.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PlayLevel(benchmark::State& state) {
    engine::Log::SetEcho(false);
    double gameSeconds = 0, frameWall = 0;
    bool allWon = true;
    for (auto _ : state) {
        Vantoro::LevelRunOptions o;
        o.level = static_cast<int>(state.range(0));
        o.afterResult = 0;
        const auto r = Vantoro::PlayLevel(o);
        gameSeconds += r.gameSeconds;
        frameWall += r.frameWallSeconds;
        allWon = allWon && r.outcome == Vantoro::LevelBot::Outcome::Won;
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    // The same figure for the frames alone, without loading the start scene and its sounds.
    state.counters["frames_game_s_per_wall_s"] = frameWall > 0 ? gameSeconds / frameWall : 0;
    state.counters["won"] = allWon ? 1 : 0;
}
BENCHMARK(BM_PlayLevel)->Arg(1)->Arg(5)->Arg(9)->Arg(44)->Arg(45)->Unit(benchmark::kMillisecond);

} // namespace
