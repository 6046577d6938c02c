// What logging an analytics event costs the frame: the file work is on the writer thread.
#include "engine/app/Engine.h"
#include "engine/core/Paths.h"
#include "engine/services/AnalyticsClient.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>

using namespace engine;

namespace {
void BM_LogEvent(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "vantoro-analytics-bench";
    std::filesystem::remove_all(dir);
    Paths::SetPersistentDataPath(dir.string());
    AnalyticsClient::Initialize();
    int level = 0;
    for (auto _ : state)
        AnalyticsClient::LogEvent("level_won", {{"level", ++level}, {"coins", 150}, {"country", "Brazil"}});
    AnalyticsClient::Flush();
    state.SetItemsProcessed(state.iterations());
    Engine::Reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LogEvent);
} // namespace
