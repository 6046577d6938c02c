// What a start costs in-process: reading the start scene's JSON (nlohmann's parser beside the
// game's reader), and loading the start scene with its first frame in a fresh context, as every
// level the checker plays begins (the parsed scene and asset caches warm after the first time).
#include "engine/app/Application.h"
#include "engine/app/Context.h"
#include "engine/app/Engine.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/foundation/DurableFile.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string StartSceneText() {
    std::string text;
    engine::Paths::ReadFile(std::string(VANTORO_ASSET_DIR) + "/scenes/First Scene.scene.json", text);
    return text;
}

void BM_ReadStartSceneJson(benchmark::State& state) {
    const std::string text = StartSceneText();
    const bool ours = state.range(0) == 1;
    for (auto _ : state) {
        nlohmann::json j = ours ? engine::ParseJson(text) : nlohmann::json::parse(text);
        benchmark::DoNotOptimize(j);
    }
    state.SetLabel(ours ? "game's reader" : "nlohmann");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadStartSceneJson)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_StartSceneAndFirstFrame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    std::string dir = (std::filesystem::temp_directory_path() / "vantoro-startup-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    // The folder is ours and thrown away: its saves need not reach the disk.
    const bool flushed = CommonUI::DurableFile::Flushes();
    CommonUI::DurableFile::SetFlushes(false);
    for (auto _ : state) {
        engine::Context context;
        engine::Options o;
        o.headless = true;
        o.scene = "First Scene";
        o.hasSeed = true;
        o.dataDir = dir;
        if (!engine::Application::Start(o)) {
            state.SkipWithError("the start scene did not load");
            break;
        }
        engine::Input::BeginFrame();
        engine::Engine::Frame(1.0 / 60);
        engine::Application::Shutdown();
    }
    CommonUI::DurableFile::SetFlushes(flushed);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_StartSceneAndFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// A country's stadium, the largest scene a level loads (its crowd alone is thousands of mesh parts),
// built and brought to life in a fresh context from its file parsed once, then emptied.
void BM_LoadStadiumScene(benchmark::State& state) {
    engine::Log::SetEcho(false);
    std::size_t objects = 0;
    for (auto _ : state) {
        engine::Context context;
        if (!engine::SceneManager::LoadFirstScene("Stadium Day")) {
            state.SkipWithError("the stadium did not load");
            break;
        }
        objects = engine::World::Get().ObjectCount();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_LoadStadiumScene)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
