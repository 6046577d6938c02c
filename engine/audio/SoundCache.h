#pragma once

#include "engine/audio/SoundRecipe.h"
#include "engine/audio/Synthesizer.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
/// Synthesised samples kept on disk between runs, one file per recipe, named by a hash of the
/// recipe's text and the synthesiser's version (an edited recipe or a new synthesiser makes a new
/// file). Files are written whole under another name and renamed, so a reader never sees half of
/// one; a damaged or short file is synthesised again with a logged warning. A folder that cannot be
/// written only costs the next run its head start. Main thread only.
class SoundCache {
public:
    /// $XDG_CACHE_HOME/vantoro/sounds, else ~/.cache/vantoro/sounds; empty when neither is known.
    static std::filesystem::path DefaultFolder();

    explicit SoundCache(std::filesystem::path folder);

    /// The file that holds the samples of a recipe with this text.
    std::filesystem::path FileFor(std::string_view recipeText) const;

    /// The samples of `recipe` (whose file text is `recipeText`): read from the folder, or
    /// synthesised and written there. `display` names the recipe in warnings.
    std::vector<std::int16_t> Samples(std::string_view recipeText, const SoundRecipe& recipe,
                                      const std::string& display, Synthesizer& synthesizer) const;

    /// Writes samples for a recipe text atomically; false (logged) when the folder refuses.
    bool Store(std::string_view recipeText, const SoundRecipe& recipe,
               const std::vector<std::int16_t>& samples) const;

    const std::filesystem::path& Folder() const { return _folder; }

private:
    std::filesystem::path _folder;
};
} // namespace engine
