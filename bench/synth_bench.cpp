// Synthesis cost of the game's shipped sounds: every clip is made when it is first loaded, so
// their total is added to the first load of a scene. Target: all of them under 50 ms.
#include "engine/audio/SoundRecipeParser.h"
#include "engine/audio/Synthesizer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
struct Shipped {
    std::string name;
    engine::SoundRecipe recipe;
};

const std::vector<Shipped>& ShippedRecipes() {
    static const std::vector<Shipped> recipes = [] {
        std::vector<Shipped> all;
        for (const char* folder : {"audio", "resources"}) {
            const std::filesystem::path dir = std::filesystem::path(VANTORO_ASSET_DIR) / folder;
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(dir))
                if (entry.path().string().ends_with(".recipe.json")) files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            for (const auto& file : files) {
                std::ifstream stream(file);
                std::stringstream text;
                text << stream.rdbuf();
                auto parsed = engine::SoundRecipeParser::Parse(text.str(), file.filename().string());
                if (parsed) all.push_back({file.filename().string(), std::move(*parsed)});
            }
        }
        return all;
    }();
    return recipes;
}

void BM_SynthesizeAllShippedClips(benchmark::State& state) {
    const auto& recipes = ShippedRecipes();
    double seconds = 0.0;
    for (auto _ : state) {
        // As a clip library does: one synthesiser for a whole load.
        engine::Synthesizer synthesizer;
        seconds = 0.0;
        for (const Shipped& s : recipes) {
            engine::AudioClip clip = synthesizer.Render(s.recipe, s.name);
            seconds += clip.Duration();
            benchmark::DoNotOptimize(clip.Samples().data());
        }
    }
    state.counters["clips"] = static_cast<double>(recipes.size());
    state.counters["audio_s"] = seconds;
}
// The fastest run says most about the code when the machine is shared.
double Fastest(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

BENCHMARK(BM_SynthesizeAllShippedClips)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

// The same with the synthesiser's working buffers already grown, as for every load after the
// first one: what remains is the arithmetic and the clips' own memory.
void BM_SynthesizeAllShippedClipsWarm(benchmark::State& state) {
    const auto& recipes = ShippedRecipes();
    engine::Synthesizer synthesizer;
    for (const Shipped& s : recipes)
        synthesizer.Render(s.recipe, s.name);
    for (auto _ : state) {
        for (const Shipped& s : recipes) {
            engine::AudioClip clip = synthesizer.Render(s.recipe, s.name);
            benchmark::DoNotOptimize(clip.Samples().data());
        }
    }
}
BENCHMARK(BM_SynthesizeAllShippedClipsWarm)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

void BM_SynthesizeClip(benchmark::State& state) {
    const Shipped& s = ShippedRecipes().at(static_cast<std::size_t>(state.range(0)));
    state.SetLabel(s.name);
    engine::Synthesizer synthesizer;
    for (auto _ : state) {
        engine::AudioClip clip = synthesizer.Render(s.recipe, s.name);
        benchmark::DoNotOptimize(clip.Samples().data());
    }
}

void EachClip(benchmark::internal::Benchmark* b) {
    for (std::size_t i = 0; i < ShippedRecipes().size(); ++i)
        b->Arg(static_cast<int>(i));
}
BENCHMARK(BM_SynthesizeClip)
    ->Apply(EachClip)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);
} // namespace
