#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <string>

namespace engine {

/// The program's command line.
struct Options {
    std::string scene = "First Scene";
    bool headless = false;
    int64_t frames = -1;
    double seconds = -1;
    std::string input;
    bool hasSeed = false;
    uint64_t seed = 0;
    int fps = 60;
    std::string dataDir;
    std::string trace;
    std::string assets;
    int screenW = 1080, screenH = 1920;
    int windowW = 540, windowH = 960;
    std::string screenshot;
    std::string ads = "ok";
    bool listScenes = false, help = false, version = false;
    /// Developer tools (free-fly camera, frame counter) in every scene.
    bool devtools = false;
    /// The developer's level and mode picker ("DEV") on the main menu.
    bool dev = false;

    /// The longest --seconds: a thousand frames a second of it still counts in 64 bits.
    static constexpr double kMaxSeconds = 1e9;

    /// The options of argv, or what is wrong with them.
    static Result<Options> Parse(int argc, char** argv);
    /// Checks what the options name before anything runs (the data folder can hold files, the trace
    /// can be written); false with a one-line `error`.
    bool Check(std::string& error) const;
    static const char* Usage();

private:
    bool ParseInto(int argc, char** argv, std::string& error);
};

} // namespace engine
