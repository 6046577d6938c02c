// vantoro-sound: renders every sound recipe of the game to WAV files and reports their levels.
//   vantoro-sound [--assets DIR] [--out DIR]   (default out/sound)
// Exits with 1 when a recipe fails to load or a clip is clipped or silent.
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/ClipStats.h"
#include "engine/audio/WavWriter.h"

#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Turns the recipe files in two asset folders into WAV files and prints a table row for each
// recipe. Arguments are parsed first, then each folder is listed, its output folder created, and
// each recipe loaded, synthesised, measured and written in turn. Problems with single recipes, or
// a folder without any, are added to one shared counter and the run goes on; that counter decides
// the exit code at the end.
constexpr const char* kFolders[] = {"audio", "resources"};

void Usage() {
    fmt::print(stderr, "usage: vantoro-sound [--assets DIR] [--out DIR]\n"
                       "  renders assets/audio and assets/resources recipes to DIR/<folder>/<name>.wav\n");
}

// Looks only at the folder itself, not at subfolders. A folder that is missing or can't be opened
// yields an empty list instead of an exception, which main counts as a problem. The strict size
// comparison skips a file named exactly like the suffix, so the clip name main cuts out is never
// empty.
std::vector<fs::path> Recipes(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->is_regular_file() && name.size() > engine::ClipLibrary::kRecipeSuffix.size() &&
            name.ends_with(engine::ClipLibrary::kRecipeSuffix))
            files.push_back(it->path());
    }
    // Directory iteration order is unspecified; sorting keeps the report order the same between
    // runs.
    std::sort(files.begin(), files.end());
    return files;
}
} // namespace

int main(int argc, char** argv) {
    fs::path assets = VANTORO_ASSET_DIR;
    fs::path out = "out/sound";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An option given last, without a value, fails this test and ends up as an unknown
        // argument with exit code 2.
        if ((arg == "--assets" || arg == "--out") && i + 1 < argc) {
            (arg == "--assets" ? assets : out) = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
        } else {
            fmt::print(stderr, "vantoro-sound: unknown argument {}\n", arg);
            Usage();
            return 2;
        }
    }

    // Counts problems, not clips: a clip that is both clipped and silent adds one, and a failed
    // write of the same clip adds another.
    int failures = 0;
    int clips = 0;
    double totalMs = 0.0;
    fmt::print("{:<44} {:>9} {:>10} {:>10} {:>9}  {}\n", "clip", "length s", "peak dBFS", "RMS dBFS",
               "load ms", "");
    for (const char* folder : kFolders) {
        const fs::path source = assets / folder;
        const std::vector<fs::path> files = Recipes(source);
        if (files.empty()) {
            fmt::print(stderr, "vantoro-sound: no recipes in {}\n", source.string());
            ++failures;
            continue;
        }
        std::error_code ec;
        fs::create_directories(out / folder, ec);
        // A directory that already exists is not an error here, so repeated runs pass.
        if (ec) {
            fmt::print(stderr, "vantoro-sound: cannot create {} ({})\n", (out / folder).string(),
                       ec.message());
            return 1;
        }
        for (const fs::path& file : files) {
            const std::string fileName = file.filename().string();
            const std::string name =
                fileName.substr(0, fileName.size() - engine::ClipLibrary::kRecipeSuffix.size());
            const std::string display = std::string(folder) + "/" + fileName;
            const auto begin = std::chrono::steady_clock::now();
            const engine::ClipLibrary::Result result = engine::ClipLibrary::LoadFile(file, display, name);
            if (!result) {
                fmt::print("{:<44} ERROR {}\n", display, result.GetError().message);
                ++failures;
                continue;
            }
            const engine::AudioClip& clip = **result;
            clip.Samples(); // the synthesis is what the load time measures
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
            ++clips;
            totalMs += ms;
            const engine::ClipStats stats = engine::ClipStats::Measure(clip);
            std::string flags;
            if (stats.Clipped()) flags += " CLIPPED";
            if (stats.Silent()) flags += " SILENT";
            if (!flags.empty()) ++failures;
            // Appended after the failure check because looping is information, not a problem.
            if (clip.loopable) flags += " loop";
            fmt::print("{:<44} {:>9.3f} {:>10.2f} {:>10.2f} {:>9.2f} {}\n", display, clip.Duration(),
                       stats.PeakDb(), stats.RmsDb(), ms, flags);
            const std::string written = engine::WavWriter::Write(clip, out / folder / (name + ".wav"));
            // The writer returns an error text; empty means success.
            if (!written.empty()) {
                fmt::print(stderr, "vantoro-sound: {}\n", written);
                ++failures;
            }
        }
    }
    fmt::print("{} clips rendered in {:.1f} ms to {}; {} problem(s)\n", clips, totalMs, out.string(),
               failures);
    return failures == 0 ? 0 : 1;
}
