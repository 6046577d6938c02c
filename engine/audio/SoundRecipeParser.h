#pragma once

#include "engine/audio/SoundRecipe.h"
#include "engine/core/Result.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace engine {
/// Reads recipe files. Every problem comes back as one line naming the file and the field,
/// e.g. "audio/Whistle.recipe.json: layers[0].wave: unknown oscillator \"sqare\" ...".
class SoundRecipeParser {
public:
    /// The recipe, or the one line saying what is wrong with it.
    using Result = engine::Result<SoundRecipe>;

    /// Longest clip a recipe may ask for; keeps damaged files from eating memory.
    static constexpr double kMaxDuration = 120.0;

    /// source names the file in messages. Never throws.
    static Result Parse(std::string_view text, std::string_view source);
    /// Text as a C string or a std::string: without these, text is ambiguous wherever the whole JSON
    /// header is seen.
    static Result Parse(const char* text, std::string_view source) {
        return Parse(std::string_view(text), source);
    }
    static Result Parse(const std::string& text, std::string_view source) {
        return Parse(std::string_view(text), source);
    }
    static Result Parse(const nlohmann::json& document, std::string_view source);
};
} // namespace engine
