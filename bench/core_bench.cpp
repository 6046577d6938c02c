// Cost of one frame with 1,000 objects of 3 components, and of loading a 1,000-object scene file.
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace bench_core {
// Times two things over the same three components: frames of 1,000 live objects, and loading a
// scene file that holds 1,000 of them. Mover does work in the frame update, Counter in the physics
// step, and Idle overrides neither callback. The reflection blocks register the type and field
// names that the generated scene JSON spells out. Both benchmarks silence the log echo and call
// Engine::Reset so that objects don't pile up from one run to the next.
class Mover : public Component {
public:
    Vector3 velocity{0, 0, 1};
    // Scaled by deltaTime, so velocity is in units per second: with the default (0, 0, 1) and a
    // deltaTime of 1/60, z grows by about 0.0167 a frame.
    void OnUpdate() override { transform().SetLocalPosition(transform().localPosition() + velocity * Time::deltaTime()); }
};
class Counter : public Component {
public:
    int ticks = 0;
    void OnPhysicsStep() override { ++ticks; }
};
class Idle : public Component {
public:
    float tuning = 1;
};
} // namespace bench_core

// The registered names must match the scene text written below, which sets "velocity" on each
// bench_core::Mover; renaming one side means renaming the other.
ENGINE_REFLECT(bench_core::Mover) { type.Field("velocity", &bench_core::Mover::velocity); }
ENGINE_REFLECT(bench_core::Counter) { type.Field("ticks", &bench_core::Counter::ticks); }
ENGINE_REFLECT(bench_core::Idle) { type.Field("tuning", &bench_core::Idle::tuning); }

static void BM_FrameThousandObjects(benchmark::State& state) {
    Log::SetEcho(false);
    Engine::Reset();
    for (int i = 0; i < 1000; ++i) {
        auto* o = SceneObject::Create(fmt::format("O{}", i));
        o->AddComponent<bench_core::Mover>();
        o->AddComponent<bench_core::Counter>();
        o->AddComponent<bench_core::Idle>();
    }
    // One untimed frame first, so that any first-frame work on the new objects stays out of the
    // measurement.
    Engine::Frame(1.0 / 60.0);
    for (auto _ : state) Engine::Frame(1.0 / 60.0);
    Engine::Reset();
}
BENCHMARK(BM_FrameThousandObjects)->Unit(benchmark::kMicrosecond);

static void BM_LoadThousandObjectScene(benchmark::State& state) {
    Log::SetEcho(false);
    auto dir = std::filesystem::temp_directory_path() / "vantoro-bench-scene";
    std::filesystem::create_directories(dir / "scenes");
    {
        // The stream lives in its own block: its destructor flushes and closes the file before the
        // first load reads it.
        std::ofstream f(dir / "scenes" / "Big.scene.json");
        f << "{\"objects\": [";
        for (int i = 0; i < 1000; ++i) {
            if (i) f << ",";
            f << "{\"id\": " << i << ", \"name\": \"O" << i << "\", \"transform\": {\"position\": [" << i
              << ", 0, 0], \"rotation\": [0, 90, 0]}, \"components\": [{\"type\": \"bench_core::Mover\", \"velocity\": [0, 0, 2]},"
              << "{\"type\": \"bench_core::Counter\"}, {\"type\": \"bench_core::Idle\", \"tuning\": 3}]}";
        }
        f << "]}";
    }
    Paths::SetAssetRoot(dir.string());
    for (auto _ : state) {
        bool ok = SceneManager::LoadFirstScene("Big");
        benchmark::DoNotOptimize(ok);
        // Clearing the engine is left out of the timing, and it gives the next iteration an empty
        // engine to load into.
        state.PauseTiming();
        Engine::Reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadThousandObjectScene)->Unit(benchmark::kMillisecond);
