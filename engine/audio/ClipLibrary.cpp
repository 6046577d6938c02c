#include "engine/audio/ClipLibrary.h"

#include "engine/audio/SoundRecipeParser.h"

#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

namespace engine {
namespace {
// Recipes are a few kilobytes; anything this big is not one.
constexpr std::uintmax_t kMaxRecipeBytes = 1u << 20;

ClipLibrary::Result Error(std::string text) {
    ClipLibrary::Result result;
    result.error = std::move(text);
    return result;
}

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}
} // namespace

ClipLibrary::ClipLibrary(std::filesystem::path assetRoot) : _root(std::move(assetRoot)) {}

ClipLibrary::Result ClipLibrary::LoadResource(std::string_view name) {
    const std::string display = "resources/" + std::string(name) + std::string(kRecipeSuffix);
    if (name.empty() || name.find_first_of("/\\") != std::string_view::npos || name == "." || name == "..")
        return Error(display + ": not a resource name (expected a plain name like \"GameMusic\")");
    return Load(display, std::string(name));
}

ClipLibrary::Result ClipLibrary::LoadPath(std::string_view relativePath) {
    const std::filesystem::path path = std::filesystem::path(relativePath).lexically_normal();
    const std::string display = path.generic_string();
    if (display.empty() || path.is_absolute() || display.rfind("..", 0) == 0)
        return Error(std::string(relativePath) + ": not a path inside the asset folder");
    const std::string file = path.filename().string();
    if (!EndsWith(file, kRecipeSuffix))
        return Error(display + ": not a recipe (expected a name ending in .recipe.json)");
    return Load(display, file.substr(0, file.size() - kRecipeSuffix.size()));
}

ClipLibrary::Result ClipLibrary::Load(const std::string& relative, const std::string& clipName) {
    if (const auto it = _cache.find(relative); it != _cache.end()) return it->second;
    Result result = LoadFile(_root / relative, relative, clipName, _synthesizer);
    _cache.emplace(relative, result);
    return result;
}

ClipLibrary::Result ClipLibrary::LoadFile(const std::filesystem::path& file, const std::string& display,
                                          const std::string& clipName, Synthesizer& synthesizer) {
    try {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) return Error(display + ": no such recipe file");
        const std::uintmax_t size = std::filesystem::file_size(file, ec);
        if (ec) return Error(display + ": cannot read (" + ec.message() + ")");
        if (size > kMaxRecipeBytes)
            return Error(display + ": too large for a recipe (" + std::to_string(size) + " bytes)");
        std::ifstream stream(file, std::ios::binary);
        if (!stream) return Error(display + ": cannot open");
        std::ostringstream text;
        text << stream.rdbuf();
        if (!stream && !stream.eof()) return Error(display + ": cannot read");

        SoundRecipeParser::Result parsed = SoundRecipeParser::Parse(text.str(), display);
        if (!parsed.recipe) return Error(std::move(parsed.error));
        Result result;
        result.clip = std::make_shared<const AudioClip>(synthesizer.Render(*parsed.recipe, clipName));
        return result;
    } catch (const std::exception& e) {
        // Out of memory or a file system surprise: report it like any other bad recipe.
        return Error(display + ": could not be loaded (" + e.what() + ")");
    }
}
} // namespace engine
