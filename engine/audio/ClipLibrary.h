#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synthesizer.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {
/// Loads clips from recipe files under the asset folder, synthesising each once and keeping it.
/// A clip that cannot be made comes back absent with one line saying which file and field are
/// wrong; the library never throws. Main thread only.
class ClipLibrary {
public:
    struct Result {
        std::shared_ptr<const AudioClip> clip;
        /// Empty when the clip loaded.
        std::string error;

        explicit operator bool() const { return clip != nullptr; }
    };

    static constexpr std::string_view kRecipeSuffix = ".recipe.json";

    explicit ClipLibrary(std::filesystem::path assetRoot);

    /// A clip the game loads by name: "GameMusic" is resources/GameMusic.recipe.json.
    Result LoadResource(std::string_view name);
    /// A recipe by its path below the asset folder, e.g. "audio/Whistle.recipe.json". The clip is
    /// named after the file ("Whistle").
    Result LoadPath(std::string_view relativePath);

    /// Reads and renders one recipe file without caching; display names it in errors.
    static Result LoadFile(const std::filesystem::path& file, const std::string& display,
                           const std::string& clipName, Synthesizer& synthesizer);

    const std::filesystem::path& AssetRoot() const { return _root; }
    /// Loaded clips and remembered failures.
    std::size_t CachedCount() const { return _cache.size(); }
    /// Forgets everything, so edited recipes are read again.
    void Clear() { _cache.clear(); }
    /// Gives back the synthesiser's working memory, e.g. once a scene has loaded its sounds.
    void ReleaseScratch() { _synthesizer.ReleaseScratch(); }

private:
    Result Load(const std::string& relative, const std::string& clipName);

    std::filesystem::path _root;
    Synthesizer _synthesizer;
    std::unordered_map<std::string, Result> _cache;
};
} // namespace engine
