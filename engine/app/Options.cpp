/*
 * Turns the command line into an Options value in two stages. Parse walks the arguments once and
 * stops with a message at the first bad one. Check then touches the file system, so that an
 * unusable data folder or trace file is reported before the engine starts. When an option is
 * repeated, the later value replaces the earlier one.
 */
#include "engine/app/Options.h"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace {
// Reads text such as 1080x1920. `w` and `h` are written only when both sides pass, so a refused
// size leaves them alone.
bool ParseSize(const std::string& s, int& w, int& h) {
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    char* end = nullptr;
    long a = std::strtol(s.c_str(), &end, 10);
    // The first number must stop exactly at the x, so 12ax34 is refused because strtol stops at
    // the a.
    if (end != s.c_str() + x) return false;
    long b = std::strtol(s.c_str() + x + 1, &end, 10);
    // The range also catches a missing side, since strtol returns 0 when it finds no digits: both
    // x1920 and 1080x fail here. A number too big for long comes back as the largest long and
    // fails the upper limit.
    if (*end != '\0' || a < 16 || b < 16 || a > 16384 || b > 16384) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}
bool ParseInt(const std::string& s, int64_t& out, int64_t lo, int64_t hi) {
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    // The empty check is needed because strtoll leaves `end` at the terminator of an empty string,
    // which would otherwise pass as 0. Trailing text such as 60x fails on `*end`, and `out` is
    // written only on success.
    if (s.empty() || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}
} // namespace

const char* Options::Usage() {
    return "usage: vantoro [options]\n"
           "  (no options)              play in a window, starting with \"First Scene\"\n"
           "  --scene NAME              start with another scene\n"
           "  --headless                no window, no GPU, no audio device\n"
           "  --frames N | --seconds S  how long to run (headless default: 600 frames)\n"
           "  --input FILE              scripted pointer and key events (headless)\n"
           "  --seed N                  random seed (default 0 headless, from the clock in a window)\n"
           "  --fps N                   fixed frame rate of headless runs (default 60)\n"
           "  --data-dir DIR            persistent-data folder (default: $XDG_DATA_HOME/vantoro)\n"
           "  --trace FILE              JSON Lines trace of what happened\n"
           "  --screen WxH              headless screen size (default 1080x1920)\n"
           "  --window WxH              window size (default 540x960)\n"
           "  --screenshot FILE         write the last frame as PNG and exit (with --frames N)\n"
           "  --ads MODE                local ads: ok, instant, fail-load, fail-show\n"
           "  --assets DIR              assets folder (default: found from the program's folder)\n"
           "  --list-scenes             scene names, one per line, in build order\n"
           "  --devtools                free-fly camera and frame counter in every scene\n"
            "  --dev                     the developer's level and mode picker on the main menu\n"
           "  --help, -h, --version\n";
}

Result<Options> Options::Parse(int argc, char** argv) {
    Options options;
    std::string error;
    // On failure the half-filled options are dropped and just the message is returned.
    if (!options.ParseInto(argc, argv, error)) return Error{error};
    return options;
}

bool Options::ParseInto(int argc, char** argv, std::string& error) {
    // Starts at 1 because argv[0] is the program's path.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as the value and moves `i` past it, so the loop does not read it
        // as an option. The text is taken whatever it looks like: --scene --headless asks for a
        // scene called --headless.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        int64_t n = 0;
        if (a == "--headless")
            headless = true;
        else if (a == "--help" || a == "-h")
            help = true;
        else if (a == "--version")
            version = true;
        else if (a == "--list-scenes")
            listScenes = true;
        else if (a == "--devtools")
            devtools = true;
        else if (a == "--dev")
            dev = true;
        else if (a == "--scene") {
            if (!value(scene)) return false;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            // In these returns the comma operator sets the message first and then yields false,
            // which is what the function returns.
            if (!ParseInt(v, frames, 0, 1LL << 40)) return error = "--frames takes a number of frames", false;
        } else if (a == "--seconds") {
            if (!value(v)) return false;
            char* end = nullptr;
            // Fractions and exponents are accepted, so 1.5 and 2e1 both work. The member is
            // written before the check, which does no harm because Parse discards the options on
            // failure.
            seconds = std::strtod(v.c_str(), &end);
            // inf, nan and 1e300 would overflow the frame count they become.
            if (v.empty() || *end != '\0' || !std::isfinite(seconds) || seconds < 0 || seconds > kMaxSeconds)
                return error = fmt::format("--seconds takes a number of seconds from 0 to {:g}", kMaxSeconds),
                       false;
        } else if (a == "--input") {
            if (!value(input)) return false;
            if (input.empty()) return error = "--input takes a file name", false;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            if (!ParseInt(v, n, 0, INT64_MAX)) return error = "--seed takes a whole number", false;
            seed = static_cast<uint64_t>(n);
            // Tells an explicit --seed 0 from no seed at all; in a window the latter takes the
            // clock.
            hasSeed = true;
        } else if (a == "--fps") {
            if (!value(v)) return false;
            // The lower limit of 1 matters because the headless loop divides by this rate to get
            // its time step.
            if (!ParseInt(v, n, 1, 1000)) return error = "--fps takes a rate from 1 to 1000", false;
            fps = static_cast<int>(n);
        } else if (a == "--data-dir") {
            if (!value(dataDir)) return false;
            if (dataDir.empty()) return error = "--data-dir takes a folder, not an empty name", false;
        } else if (a == "--trace") {
            if (!value(trace)) return false;
            if (trace.empty()) return error = "--trace takes a file name", false;
        } else if (a == "--assets") {
            if (!value(assets)) return false;
        } else if (a == "--screen") {
            if (!value(v)) return false;
            if (!ParseSize(v, screenW, screenH))
                return error = "--screen takes WxH, for example 1080x1920", false;
        } else if (a == "--window") {
            if (!value(v)) return false;
            if (!ParseSize(v, windowW, windowH))
                return error = "--window takes WxH, for example 540x960", false;
        } else if (a == "--screenshot") {
            if (!value(screenshot)) return false;
        } else if (a == "--ads") {
            if (!value(ads)) return false;
            // The match is exact, so a mode in capitals is refused.
            if (ads != "ok" && ads != "instant" && ads != "fail-load" && ads != "fail-show")
                return error = "--ads takes ok, instant, fail-load or fail-show", false;
        } else {
            // A bare word ends up here too, as does --seed=5: a value has to be an argument of its
            // own.
            error = fmt::format("unknown option {}", a);
            return false;
        }
    }
    return true;
}

// This check has side effects: it makes the data folder, and the trace file if there is none, and
// leaves both in place.
bool Options::Check(std::string& error) const {
    if (!dataDir.empty()) {
        // Refused here rather than with an error on every save: a file, /dev/null or /proc.
        std::error_code ec;
        // The error code is not looked at here, because the test that follows decides: a folder
        // that was already there is as good as a new one.
        std::filesystem::create_directories(dataDir, ec);
        if (!std::filesystem::is_directory(dataDir, ec))
            return error = fmt::format("--data-dir {}: not a folder that can be made", dataDir), false;
        // Creating a real file shows whether saving can work, which permission bits alone would
        // not, for example on a read-only mount.
        std::string probe = (std::filesystem::path(dataDir) / ".vantoro-probe-XXXXXX").string();
        // mkstemp replaces the six X characters in the buffer itself, so afterwards `probe` holds
        // the real name that unlink needs.
        const int fd = ::mkstemp(probe.data());
        if (fd < 0)
            return error =
                       fmt::format("--data-dir {}: cannot write there ({})", dataDir, std::strerror(errno)),
                   false;
        ::close(fd);
        ::unlink(probe.c_str());
    }
    if (!trace.empty()) {
        // Opened without truncating: the trace itself is written from the start later.
        const int fd = ::open(trace.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
        // With O_NONBLOCK, opening a named pipe that has no reader fails and is reported here,
        // where a plain open would wait for one.
        if (fd < 0)
            return error = fmt::format("--trace {}: cannot write it ({})", trace, std::strerror(errno)),
                   false;
        ::close(fd);
    }
    return true;
}

} // namespace engine
