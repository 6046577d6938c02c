// Damaged recipe files must give an error, never a crash; the ones that parse must render.
#include "engine/audio/SoundRecipeParser.h"
#include "engine/audio/Synthesizer.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {
// Keeps each input quick: rendering is checked on short, small recipes only.
bool Small(const engine::SoundRecipe& recipe) {
    if (recipe.Length() > 2.0) return false;
    for (const auto& layer : recipe.layers) {
        if (layer.kind == engine::SoundRecipe::LayerKind::Crowd && layer.count > 16) return false;
        if (layer.notes.size() * static_cast<std::size_t>(layer.repeat) > 64) return false;
        if (layer.hits.size() * static_cast<std::size_t>(layer.repeat) > 256) return false;
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::SoundRecipeParser::Result result =
        engine::SoundRecipeParser::Parse(text, "fuzz.recipe.json");
    if (result && Small(*result)) {
        engine::Synthesizer synthesizer;
        const engine::AudioClip clip = synthesizer.Render(*result, "fuzz");
        if (clip.Samples().size() > static_cast<std::size_t>(3 * clip.sampleRate) + 1) __builtin_trap();
    }
    return 0;
}
