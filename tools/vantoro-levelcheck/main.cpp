// vantoro-levelcheck: plays levels headless with a bot from the start scene and reports each result.
//   vantoro-levelcheck LEVEL [--trace FILE] [--seed N] [--record FILE] [--screen WxH]
//                      [--noise PX] [--reaction MS]
//   vantoro-levelcheck --all [--jobs N] [--noise PX] [--reaction MS] [--seed N]
// Exit status 0 only when every level played was won.
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "game/devtools/LevelRun.h"
#include "game/match/GameLevelListSettings.h"

#include <fmt/core.h>

#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

void Usage(std::FILE* to = stderr) {
    fmt::print(to,
               "usage: vantoro-levelcheck LEVEL [--trace FILE] [--seed N] [--record FILE] [--screen WxH]\n"
               "                          [--noise PX] [--reaction MS]\n"
               "       vantoro-levelcheck --all [--jobs N] [--noise PX] [--reaction MS] [--seed N]\n"
               "Plays levels from \"First Scene\" with a bot and reports won or lost.\n"
               "  LEVEL                 the level to play, from 1\n"
               "  --all                 every level, each in a process of its own; exit status 0 only\n"
               "                        when all are won\n"
               "  --jobs N              with --all: levels played at once (default: the processors, up\n"
               "                        to 8); the reports come in level order all the same\n"
               "  --trace FILE          JSON Lines trace of the run (one level)\n"
               "  --seed N              random seed (default 0); also draws the --noise wobble\n"
               "  --record FILE         write the bot's touches as an input script for vantoro --input\n"
               "  --screen WxH          headless screen size (default 1080x1920)\n"
               "  --noise PX            wobble every drag of the bot up to PX reference pixels sideways\n"
               "  --reaction MS         make each of the bot's touches MS milliseconds late, as a person's\n"
               "  --help, --version\n");
}

bool ParseInt(std::string_view s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

int Report(int level, const Vantoro::LevelRunResult& r) {
    using Vantoro::LevelBot;
    if (!r.started) {
        fmt::print("level {} ({}): lost (the start scene did not start)\n", level, r.sceneName);
        return 1;
    }
    const bool won = r.outcome == LevelBot::Outcome::Won;
    fmt::print("level {} ({}): {} ({}) after {} pass{} in {:.1f} s of game time, {} coin{} taken\n", level,
               r.sceneName, won ? "won" : "lost", r.reason.empty() ? "no result" : r.reason, r.passes,
               r.passes == 1 ? "" : "es", r.gameSeconds, r.coins, r.coins == 1 ? "" : "s");
    std::fflush(stdout);
    return won ? 0 : 1;
}

// Each level runs in a child process: a level starts from a clean program, as a player's would.
// Up to `jobs` of them run at once; each writes its report into a pipe of its own, and the reports
// are printed in level order, so the output is the same however many run together.
struct Child {
    pid_t pid = -1;
    int out = -1;
};

Child StartLevel(int level, const Vantoro::LevelRunOptions& base) {
    std::fflush(stdout);
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return {};
    }
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        close(fds[1]);
        Vantoro::LevelRunOptions o = base;
        o.level = level;
        _exit(Report(level, Vantoro::PlayLevel(o)));
    }
    close(fds[1]);
    return {pid, fds[0]};
}

// The child's report and whether it won; a child that did not end normally lost.
bool FinishLevel(int level, const Child& child, std::string& report) {
    char buffer[4096];
    for (ssize_t n; (n = read(child.out, buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        report.append(buffer, static_cast<std::size_t>(n));
    }
    close(child.out);
    int status = 0;
    while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status)) {
        report += fmt::format("level {}: lost (the run crashed)\n", level);
        return false;
    }
    return WEXITSTATUS(status) == 0;
}

int RunAll(int count, int jobs, const Vantoro::LevelRunOptions& options) {
    std::vector<Child> children(static_cast<std::size_t>(count) + 1);
    int failed = 0, next = 1;
    for (int level = 1; level <= count; ++level) {
        // Keep `jobs` levels going ahead of the one printed next.
        for (; next <= count && next < level + jobs; ++next) {
            children[next] = StartLevel(next, options);
            if (children[next].pid < 0)
                fmt::print(stderr, "error: cannot start a process for level {}\n", next);
        }
        std::string report;
        const bool won = children[level].pid >= 0 && FinishLevel(level, children[level], report);
        if (children[level].pid < 0) report = fmt::format("level {}: lost (no process to play it)\n", level);
        fmt::print("{}", report);
        std::fflush(stdout);
        failed += won ? 0 : 1;
    }
    return failed;
}

bool WriteScript(const std::string& path, const Vantoro::LevelRunResult& r) {
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    for (const auto& e : r.events)
        events.push_back({{"frame", e.frame}, {"pointer", e.pointer}, {"x", e.x}, {"y", e.y}});
    std::ofstream out(path);
    out << nlohmann::ordered_json{{"events", events}}.dump(1) << "\n";
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    engine::Paths::SetProgramPath(argc > 0 ? argv[0] : "vantoro-levelcheck");
    engine::Log::SetEcho(false);
    Vantoro::LevelRunOptions options;
    bool all = false;
    // Levels are independent processes: by default as many at once as there are processors, up to 8.
    int jobs = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    std::string record;
    long long level = 0;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        long long n = 0;
        if (a == "--all") {
            all = true;
        } else if (a == "--screen" && i + 1 < argc &&
                   std::sscanf(argv[i + 1], "%dx%d", &options.screenW, &options.screenH) == 2 &&
                   options.screenW > 0 && options.screenH > 0) {
            ++i;
        } else if (a == "--record" && i + 1 < argc) {
            record = argv[++i];
        } else if (a == "--trace" && i + 1 < argc) {
            options.trace = argv[++i];
        } else if (a == "--seed" && i + 1 < argc && ParseInt(argv[i + 1], n) && n >= 0) {
            options.seed = static_cast<std::uint64_t>(n);
            ++i;
        } else if (a == "--noise" && i + 1 < argc && ParseInt(argv[i + 1], n) && n >= 0 && n <= 1000) {
            options.noisePixels = static_cast<float>(n);
            ++i;
        } else if (a == "--reaction" && i + 1 < argc && ParseInt(argv[i + 1], n) && n >= 0 && n <= 5000) {
            options.reactionMs = static_cast<float>(n);
            ++i;
        } else if (a == "--jobs" && i + 1 < argc && ParseInt(argv[i + 1], n) && n >= 1 && n <= 256) {
            jobs = static_cast<int>(n);
            ++i;
        } else if (a == "--help" || a == "-h") {
            Usage(stdout);
            return 0;
        } else if (a == "--version") {
            fmt::print("vantoro-levelcheck {}\n", VANTORO_VERSION);
            return 0;
        } else if (ParseInt(a, n) && n > 0 && level == 0) {
            level = n;
        } else {
            fmt::print(stderr, "vantoro-levelcheck: {} \"{}\"\n",
                       a.starts_with("-") ? "unknown option or missing value" : "unexpected argument", a);
            Usage();
            return 2;
        }
    }
    if (all == (level != 0)) {
        Usage();
        return 2;
    }
    // Named lists keep index 0 empty: levels count from 1.
    auto* list = Vantoro::GameLevelListSettings::Instance();
    const int count = list->LevelCount() - (list->UseIrregularName() ? 1 : 0);
    if (!all) {
        if (level > count) {
            fmt::print(stderr, "vantoro-levelcheck: there is no level {} (the game has {})\n", level, count);
            return 2;
        }
        options.level = static_cast<int>(level);
        const auto result = Vantoro::PlayLevel(options);
        if (!record.empty() && !WriteScript(record, result)) {
            fmt::print(stderr, "vantoro-levelcheck: cannot write {}\n", record);
            return 2;
        }
        return Report(options.level, result);
    }
    if (!options.trace.empty() || !record.empty()) {
        fmt::print(stderr, "vantoro-levelcheck: --trace and --record go with one level\n");
        return 2;
    }
    const int failed = RunAll(count, jobs, options);
    fmt::print("{} of {} levels won\n", count - failed, count);
    return failed == 0 ? 0 : 1;
}
