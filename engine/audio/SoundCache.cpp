/*
 * Keeps rendered samples on disk so that a later run can read them back instead of synthesising.
 * Samples hashes the recipe text to a file name and hands an existing file to Read; an empty
 * reason from Read means the samples are good, while a missing or refused file leads to Render and
 * then Store. Store and Read share the Header layout, and Store replaces a refused file because
 * both work from the same FileFor path.
 */
#include "engine/audio/SoundCache.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {
namespace fs = std::filesystem;

constexpr char kMagic[8] = {'V', 'N', 'T', 'S', 'N', 'D', '1', '\n'};

// Fixed-size header before the samples; the checksum covers the sample bytes.
struct Header {
    // Comes first, so a foreign file is refused before its other fields are believed.
    char magic[8];
    std::uint32_t version;
    std::uint32_t sampleRate;
    std::uint32_t loop;
    std::uint32_t reserved;
    std::uint64_t sampleCount;
    std::uint64_t checksum;
};
// The struct goes to disk byte for byte, so padding would change the format: 8 + 4 * 4 + 2 * 8 =
// 40 bytes.
static_assert(sizeof(Header) == 40);

// Passing an earlier result as `hash` continues it, so two buffers hash as if they were joined.
// With size 0 it returns `hash` unchanged and reads nothing.
std::uint64_t Fnv1a(const void* data, std::size_t size, std::uint64_t hash = 14695981039346656037ull) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

std::uint64_t Checksum(const std::vector<std::int16_t>& samples) {
    return Fnv1a(samples.data(), samples.size() * sizeof(std::int16_t));
}

// Longest clip a recipe may ask for, at the highest rate, with room: a header claiming more is damage.
constexpr std::uint64_t kMaxSamples = 130ull * 96000ull;

// Empty when the file holds a whole clip for this recipe; else why not.
std::string Read(const fs::path& file, const SoundRecipe& recipe, std::vector<std::int16_t>& samples) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot be opened";
    Header header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return "shorter than its header";
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0) return "not a sound cache file";
    if (header.version != static_cast<std::uint32_t>(Synthesizer::kVersion) ||
        header.sampleRate != static_cast<std::uint32_t>(recipe.sampleRate) ||
        header.loop != (recipe.loop ? 1u : 0u))
        return "made for another recipe or synthesiser";
    // Must come before the resize, or a damaged count could ask for an enormous allocation.
    if (header.sampleCount > kMaxSamples) return "claims too many samples";
    samples.resize(static_cast<std::size_t>(header.sampleCount));
    const auto bytes = static_cast<std::streamsize>(samples.size() * sizeof(std::int16_t));
    if (!in.read(reinterpret_cast<char*>(samples.data()), bytes)) return "shorter than its samples";
    // Peeking past the last sample must hit the end of the file; one extra byte means the count
    // and the file disagree.
    if (in.peek() != std::char_traits<char>::eof()) return "longer than its samples";
    if (Checksum(samples) != header.checksum) return "its samples do not match their checksum";
    return {};
}
} // namespace

fs::path SoundCache::DefaultFolder() {
    // A relative or empty XDG_CACHE_HOME is passed over and HOME is tried instead.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "vantoro" / "sounds";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".cache" / "vantoro" / "sounds";
    return {};
}

SoundCache::SoundCache(fs::path folder) : _folder(std::move(folder)) {}

fs::path SoundCache::FileFor(std::string_view recipeText) const {
    const std::string version = fmt::format("synthesiser {}\n", Synthesizer::kVersion);
    // The version's hash is the starting value for the text's hash, so the same recipe gets
    // another file name once kVersion changes.
    const std::uint64_t hash =
        Fnv1a(recipeText.data(), recipeText.size(), Fnv1a(version.data(), version.size()));
    return _folder / fmt::format("{:016x}.pcm", hash);
}

std::vector<std::int16_t> SoundCache::Samples(std::string_view recipeText, const SoundRecipe& recipe,
                                              const std::string& display, Synthesizer& synthesizer) const {
    const fs::path file = FileFor(recipeText);
    std::error_code ec;
    // A missing file is the normal first run and gives no warning; only a file that exists but
    // fails Read is logged.
    if (fs::exists(file, ec)) {
        std::vector<std::int16_t> samples;
        const std::string why = Read(file, recipe, samples);
        if (why.empty()) return samples;
        Log::Warningf("Sound cache file {} for {} is damaged ({}); synthesising the sound again",
                      file.string(), display, why);
    }
    AudioClip clip = synthesizer.Render(recipe, display);
    std::vector<std::int16_t> samples = clip.Samples();
    // The result is ignored on purpose: the samples are already in memory, and a failed write has
    // been logged by Store.
    Store(recipeText, recipe, samples);
    return samples;
}

bool SoundCache::Store(std::string_view recipeText, const SoundRecipe& recipe,
                       const std::vector<std::int16_t>& samples) const {
    const fs::path file = FileFor(recipeText);
    std::error_code ec;
    // An error here is not checked, since opening the temporary file fails too if the folder is
    // not there.
    fs::create_directories(_folder, ec);
    // Written beside its final name and renamed over it, so no reader sees a file half written.
    const fs::path temporary = file.string() + fmt::format(".{}.tmp", static_cast<long>(getpid()));
    // Zeroed first, so `reserved` is written as 0.
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = static_cast<std::uint32_t>(Synthesizer::kVersion);
    header.sampleRate = static_cast<std::uint32_t>(recipe.sampleRate);
    header.loop = recipe.loop ? 1u : 0u;
    header.sampleCount = samples.size();
    header.checksum = Checksum(samples);
    bool written = false;
    {
        // The inner scope closes the stream before the rename, so the file is complete when it
        // gets its final name.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out) {
            out.write(reinterpret_cast<const char*>(&header), sizeof header);
            out.write(reinterpret_cast<const char*>(samples.data()),
                      static_cast<std::streamsize>(samples.size() * sizeof(std::int16_t)));
            out.flush();
            written = static_cast<bool>(out);
        }
    }
    // Drops an error left by creating the folder, so that `ec` below speaks only of the rename.
    ec.clear();
    if (written) fs::rename(temporary, file, ec);
    if (!written || ec) {
        fs::remove(temporary, ec);
        Log::Warningf("Sound cache: cannot write {}; the sound is synthesised again next run", file.string());
        return false;
    }
    return true;
}
} // namespace engine
