// Levels played headless by the level checker's bot, as game seconds simulated per second of the
// machine's time. Two spans: the whole level, from loading the start scene to the end of the run
// (the end screens and saves after the result included), and its frames alone. Each is given per
// wall second (what a person waits) and per CPU second (what the machine spent, less noisy on a
// shared machine).
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "game/devtools/LevelRun.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <time.h>

namespace {

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Ratio(double a, double b) {
    return b > 0 ? a / b : 0;
}

void BM_PlayLevel(benchmark::State& state) {
    engine::Log::SetEcho(false);
    double played = 0, wall = 0, cpu = 0, frameWall = 0, frameCpu = 0;
    bool allWon = true;
    for (auto _ : state) {
        Vantoro::LevelRunOptions o;
        o.level = static_cast<int>(state.range(0));
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = CpuSeconds();
        const auto r = Vantoro::PlayLevel(o);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        cpu += CpuSeconds() - cpuStart;
        played += r.playedSeconds;
        frameWall += r.frameWallSeconds;
        frameCpu += r.frameCpuSeconds;
        allWon = allWon && r.outcome == Vantoro::LevelBot::Outcome::Won;
    }
    state.counters["level_game_s_per_wall_s"] = Ratio(played, wall);
    state.counters["level_game_s_per_cpu_s"] = Ratio(played, cpu);
    state.counters["frames_game_s_per_wall_s"] = Ratio(played, frameWall);
    state.counters["frames_game_s_per_cpu_s"] = Ratio(played, frameCpu);
    state.counters["game_s"] = Ratio(played, static_cast<double>(state.iterations()));
    state.counters["won"] = allWon ? 1 : 0;
}
BENCHMARK(BM_PlayLevel)->Arg(1)->Arg(5)->Arg(9)->Arg(44)->Arg(45)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
