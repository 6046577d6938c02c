#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Result.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {
/// Loads clips from recipe files under the asset folder and keeps them. Loading reads and checks
/// the recipe; the samples are synthesised the first time they are needed (see AudioClip), and
/// kept on disk between runs while a disk cache is set. A clip that cannot be made comes back as
/// an error of one line saying which file and field are wrong; the library never throws. Main
/// thread only.
class ClipLibrary {
public:
    using Result = engine::Result<std::shared_ptr<const AudioClip>>;

    static constexpr std::string_view kRecipeSuffix = ".recipe.json";

    explicit ClipLibrary(std::filesystem::path assetRoot);

    /// A clip the game loads by name: "GameMusic" is resources/GameMusic.recipe.json.
    Result LoadResource(std::string_view name);
    /// A recipe by its path below the asset folder, e.g. "audio/Whistle.recipe.json". The clip is
    /// named after the file ("Whistle").
    Result LoadPath(std::string_view relativePath);

    /// Reads and checks one recipe file without keeping it; display names it in errors. The clip
    /// is deferred: nothing is synthesised until its samples are asked for.
    static Result LoadFile(const std::filesystem::path& file, const std::string& display,
                           const std::string& clipName);

    /// Where deferred clips keep their samples between runs (a SoundCache folder); empty: nowhere.
    /// Set for real sound output, never for the recording back end.
    static void SetDiskCache(std::filesystem::path folder);
    static const std::filesystem::path& DiskCache();
    /// Clips synthesised in this process (read from the disk cache does not count).
    static std::size_t SynthesisedCount();

    const std::filesystem::path& AssetRoot() const { return _root; }
    /// Loaded clips and remembered failures.
    std::size_t CachedCount() const { return _cache.size(); }
    /// Forgets everything, so edited recipes are read again.
    void Clear() { _cache.clear(); }
    /// Gives back the synthesiser's working memory, e.g. once a scene has loaded its sounds.
    static void ReleaseScratch();

private:
    Result Load(const std::string& relative, const std::string& clipName);

    std::filesystem::path _root;
    std::unordered_map<std::string, Result> _cache;
};
} // namespace engine
