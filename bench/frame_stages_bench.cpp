// Steady frames of a level played headless by the level checker's bot, split by stage of the frame.
// The first frames (the start scene and the level being loaded) are left out; the counters are
// microseconds per frame, summed over the frames that follow up to the result.
#include "engine/core/FrameProfile.h"
#include "engine/core/Log.h"
#include "game/devtools/LevelRun.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_SteadyFrameStages(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::FrameProfile total;
    bool allWon = true;
    for (auto _ : state) {
        engine::FrameProfile p;
        p.skipFrames = 30;
        engine::FrameProfile::active = &p;
        Vantoro::LevelRunOptions o;
        o.level = static_cast<int>(state.range(0));
        o.afterResult = 0;
        const auto r = Vantoro::PlayLevel(o);
        engine::FrameProfile::active = nullptr;
        for (size_t i = 0; i < engine::FrameProfile::Count; ++i)
            total.seconds[i] += p.seconds[i];
        total.frames += p.frames;
        allWon = allWon && r.outcome == Vantoro::LevelBot::Outcome::Won;
    }
    using S = engine::FrameProfile::Stage;
    const double perFrame = total.frames > 0 ? 1e6 / static_cast<double>(total.frames) : 0.0;
    double sum = 0;
    for (size_t i = 0; i < engine::FrameProfile::Count; ++i) {
        double us = total.seconds[i] * perFrame;
        if (i == S::Physics) us -= total.seconds[S::Contacts] * perFrame; // physics without contacts
        state.counters[std::string(engine::FrameProfile::names[i]) + "_us"] = us;
        sum += us;
    }
    state.counters["frame_us"] = sum;
    state.counters["frames"] = static_cast<double>(total.frames) / static_cast<double>(state.iterations());
    state.counters["won"] = allWon ? 1 : 0;
}
BENCHMARK(BM_SteadyFrameStages)->Arg(1)->Arg(5)->Arg(9)->Unit(benchmark::kMillisecond);

} // namespace
