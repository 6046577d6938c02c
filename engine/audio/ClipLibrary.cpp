/*
 * Loads sound recipes from disk and wraps each in a clip whose samples are synthesised later.
 * LoadResource and LoadPath check the name, Load looks in the library's own cache, and LoadFile
 * reads, parses and plans the length. The clip keeps a closure that calls Make on first use; Make
 * goes through the disk cache when a folder is set, else straight to the synthesiser. That
 * synthesiser, the folder and the count are shared across the process.
 */
#include "engine/audio/ClipLibrary.h"

#include "engine/audio/SoundCache.h"
#include "engine/audio/SoundRecipeParser.h"
#include "engine/audio/Synthesizer.h"

#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

namespace engine {
namespace {
// Recipes are a few kilobytes; anything this big is not one.
constexpr std::uintmax_t kMaxRecipeBytes = 1u << 20;

struct Making {
    // One synthesiser for every deferred clip, so its working buffers are reused between them.
    Synthesizer synthesizer;
    // Empty means no disk cache. Make reads it when samples are needed, so setting it also affects
    // clips loaded earlier but not yet made.
    std::filesystem::path diskCache;
    std::size_t synthesised = 0;
};

Making& M() {
    static Making making;
    return making;
}

Error Failure(std::string text) {
    return Error{std::move(text)};
}

bool EndsWith(std::string_view s, std::string_view suffix) {
    // The size test comes first, or the unsigned subtraction would wrap for a short name.
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::vector<std::int16_t> Make(const std::string& text, const SoundRecipe& recipe, const std::string& display,
                               const std::string& clipName) {
    Making& m = M();
    if (!m.diskCache.empty()) {
        const SoundCache cache(m.diskCache);
        // Counted only when the cache had nothing usable.
        const bool cached = std::filesystem::exists(cache.FileFor(text));
        std::vector<std::int16_t> samples = cache.Samples(text, recipe, display, m.synthesizer);
        if (!cached) ++m.synthesised;
        return samples;
    }
    ++m.synthesised;
    // Samples gives a const reference, so returning by value copies the data and the result does
    // not depend on the rendered clip.
    return m.synthesizer.Render(recipe, clipName).Samples();
}
} // namespace

ClipLibrary::ClipLibrary(std::filesystem::path assetRoot) : _root(std::move(assetRoot)) {}

void ClipLibrary::SetDiskCache(std::filesystem::path folder) {
    M().diskCache = std::move(folder);
}

const std::filesystem::path& ClipLibrary::DiskCache() {
    return M().diskCache;
}

std::size_t ClipLibrary::SynthesisedCount() {
    return M().synthesised;
}

void ClipLibrary::ReleaseScratch() {
    M().synthesizer.ReleaseScratch();
}

ClipLibrary::Result ClipLibrary::LoadResource(std::string_view name) {
    const std::string display = "resources/" + std::string(name) + std::string(kRecipeSuffix);
    // With separators and the dot names refused, the name cannot step out of resources/.
    if (name.empty() || name.find_first_of("/\\") != std::string_view::npos || name == "." || name == "..")
        return Failure(display + ": not a resource name (expected a plain name like \"GameMusic\")");
    return Load(display, std::string(name));
}

ClipLibrary::Result ClipLibrary::LoadPath(std::string_view relativePath) {
    // Normalising first folds inner steps: "audio/../../x" becomes "../x" and is refused below,
    // while "audio/./Kick.recipe.json" shares a cache entry with the plain spelling.
    const std::filesystem::path path = std::filesystem::path(relativePath).lexically_normal();
    const std::string display = path.generic_string();
    if (display.empty() || path.is_absolute() || display.rfind("..", 0) == 0)
        return Failure(std::string(relativePath) + ": not a path inside the asset folder");
    const std::string file = path.filename().string();
    if (!EndsWith(file, kRecipeSuffix))
        return Failure(display + ": not a recipe (expected a name ending in .recipe.json)");
    return Load(display, file.substr(0, file.size() - kRecipeSuffix.size()));
}

ClipLibrary::Result ClipLibrary::Load(const std::string& relative, const std::string& clipName) {
    if (const auto it = _cache.find(relative); it != _cache.end()) return it->second;
    Result result = LoadFile(_root / relative, relative, clipName);
    // Failures are stored too, so a recipe added or mended later is not seen by this library.
    _cache.emplace(relative, result);
    return result;
}

ClipLibrary::Result ClipLibrary::LoadFile(const std::filesystem::path& file, const std::string& display,
                                          const std::string& clipName) {
    try {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) return Failure(display + ": no such recipe file");
        const std::uintmax_t size = std::filesystem::file_size(file, ec);
        if (ec) return Failure(display + ": cannot read (" + ec.message() + ")");
        // Checked before the file is read, so an oversized one is not pulled into memory; exactly
        // 1048576 bytes still passes.
        if (size > kMaxRecipeBytes)
            return Failure(display + ": too large for a recipe (" + std::to_string(size) + " bytes)");
        std::ifstream stream(file, std::ios::binary);
        if (!stream) return Failure(display + ": cannot open");
        std::ostringstream text;
        text << stream.rdbuf();
        if (!stream && !stream.eof()) return Failure(display + ": cannot read");

        SoundRecipeParser::Result parsed = SoundRecipeParser::Parse(text.str(), display);
        if (!parsed) return parsed.GetError();
        auto recipe = std::make_shared<const SoundRecipe>(std::move(*parsed));
        // Worked out from the recipe alone, so the clip can report a length before its samples
        // exist.
        const std::size_t planned = Synthesizer::PlannedFrames(*recipe);
        // The closure owns copies of the text and names and a share of the recipe, because it runs
        // after this function has returned.
        return std::shared_ptr<const AudioClip>(
            std::make_shared<const AudioClip>(clipName, recipe->sampleRate, planned, recipe->loop,
                                              [text = text.str(), recipe, display, clipName] {
                                                  return Make(text, *recipe, display, clipName);
                                              }));
    } catch (const std::exception& e) {
        // Out of memory or a file system surprise: report it like any other bad recipe.
        return Failure(display + ": could not be loaded (" + e.what() + ")");
    }
}
} // namespace engine
