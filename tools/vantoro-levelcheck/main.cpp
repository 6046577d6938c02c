// vantoro-levelcheck: plays levels headless with a bot from the start scene and reports each result.
//   vantoro-levelcheck LEVEL [--trace FILE] [--seed N] [--record FILE] [--screen WxH]
//                      [--noise PX] [--reaction MS] [--step-offset MS]
//   vantoro-levelcheck --all [--jobs N] [--noise PX] [--reaction MS] [--seed N] [--step-offset MS]
// --all ends with the difficulty table (Markdown): every level's result, passes, closest call, coins
// and game time, then the same per country. Exit status 0 only when every level played was won.
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/scene/Assets.h"
#include "game/devtools/LevelRun.h"
#include "game/match/GameLevelListSettings.h"
#include "game/match/LeagueSettingsAsset.h"

#include <fmt/core.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

// Plays one level in this process, or all of them in forked children whose results come back
// through pipes. For one level main calls PlayLevel and hands the result to Report. For --all,
// RunAll starts children with StartLevel, collects their output with Drain, takes the result with
// Reap once both pipes have ended, and fills the rows that PrintTable turns into tables. Report's
// return value, 0 for won and 1 for lost, also serves as a child's exit status, and that status
// decides whether the level counts as won. Status 2 means a command line that cannot be carried
// out or a script that cannot be written.
void Usage(std::FILE* to = stderr) {
    fmt::print(to,
               "usage: vantoro-levelcheck LEVEL [--trace FILE] [--seed N] [--record FILE] [--screen WxH]\n"
               "                          [--noise PX] [--reaction MS] [--step-offset MS]\n"
               "       vantoro-levelcheck --all [--jobs N] [--noise PX] [--reaction MS] [--seed N] "
               "[--step-offset MS]\n"
               "Plays levels from \"First Scene\" with a bot and reports won or lost.\n"
               "  LEVEL                 the level to play, from 1\n"
               "  --all                 every level, each in a process of its own, then the difficulty\n"
               "                        table (Markdown); exit status 0 only when all are won\n"
               "  --jobs N              with --all: levels played at once (default: the processors, up\n"
               "                        to 8); the reports come in level order all the same\n"
               "  --trace FILE          JSON Lines trace of the run (one level)\n"
               "  --seed N              random seed (default 0); also draws the --noise wobble\n"
               "  --record FILE         write the bot's touches as an input script for vantoro --input\n"
               "  --screen WxH          headless screen size (default 1080x1920)\n"
               "  --noise PX            wobble every drag of the bot up to PX reference pixels sideways\n"
               "  --reaction MS         make each of the bot's touches MS milliseconds late, as a person's\n"
               "  --step-offset MS      make the first frame MS milliseconds longer, so the physics steps\n"
               "                        fall on other frames, as after other levels in one long session\n"
               "  --help, --version\n");
}

// The whole text must be a number: "12abc" stops before the end and is refused, as are an empty
// text and a value too large for long long. A refused text may still have changed out, as 12 here,
// so callers use it only after true.
bool ParseInt(std::string_view s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

int Report(int level, const Vantoro::LevelRunResult& r) {
    using Vantoro::LevelBot;
    // A run that never started has no passes, time or closest call to print, so it gets a short
    // line of its own.
    if (!r.started) {
        fmt::print("level {} ({}): lost (the start scene did not start)\n", level, r.sceneName);
        return 1;
    }
    const bool won = r.outcome == LevelBot::Outcome::Won;
    fmt::print("level {} ({}): {} ({}) after {} pass{} in {:.1f} s of game time, {} coin{} taken, {}\n",
               level, r.sceneName, won ? "won" : "lost", r.reason.empty() ? "no result" : r.reason, r.passes,
               r.passes == 1 ? "" : "es", r.gameSeconds, r.coins, r.coins == 1 ? "" : "s",
               r.closestCall < 0 ? std::string("nothing came close")
                                 : fmt::format("closest call {:.2f} m ({})", r.closestCall, r.closestTo));
    if (r.rings > 0) fmt::print("  the steered ball went through {} of {} rings\n", r.ringsPassed, r.rings);
    // A child leaves through _exit, which does not flush stdio, so without this its report would
    // be lost.
    std::fflush(stdout);
    return won ? 0 : 1;
}

/// One row of the difficulty table, as a child process hands it back.
struct Row {
    // The defaults describe a lost level with nothing measured. A child that crashes or sends no
    // full row leaves them standing, with just the level number filled in.
    int level = 0;
    bool won = false;
    int passes = 0;
    // Negative means nothing came close: the table shows "-" and the country's mean leaves the row
    // out.
    float closest = -1;
    // A fixed array, since the row crosses the pipe as raw bytes and a std::string would carry a
    // pointer into the child's memory. Names longer than 15 characters are cut.
    char closestTo[16] = "none";
    int coins = 0;
    int rings = 0, ringsPassed = 0;
    double gameSeconds = 0;
};

// Each level runs in a child process: a level starts from a clean program, as a player's would.
// Up to `jobs` of them run at once; each writes its report and its row into pipes of its own, and the
// reports are printed in level order, so the output is the same however many run together.
struct Child {
    // -1 marks a child that was not started; in the two descriptors below it marks a pipe that is
    // closed.
    pid_t pid = -1;
    int out = -1;
    int row = -1;
};

// Starts one level and returns its process and the reading ends of its two pipes, which the caller
// must drain and close. On failure it closes whatever it had opened and returns a Child with pid
// -1.
Child StartLevel(int level, const Vantoro::LevelRunOptions& base) {
    // Text still in the buffer would be copied into the child by fork and printed a second time,
    // inside the level's report.
    std::fflush(stdout);
    int fds[2], rowFds[2];
    if (pipe(fds) != 0) return {};
    if (pipe(rowFds) != 0) {
        close(fds[0]);
        close(fds[1]);
        return {};
    }
    const pid_t pid = fork();
    if (pid < 0) {
        for (int fd : {fds[0], fds[1], rowFds[0], rowFds[1]})
            close(fd);
        return {};
    }
    if (pid == 0) {
        close(fds[0]);
        close(rowFds[0]);
        // From here on, what the level prints to standard output goes into the report pipe. The
        // original descriptor is then surplus, as standard output holds the pipe open until the
        // child exits.
        dup2(fds[1], STDOUT_FILENO);
        close(fds[1]);
        Vantoro::LevelRunOptions o = base;
        o.level = level;
        const auto r = Vantoro::PlayLevel(o);
        const int status = Report(level, r);
        Row out;
        out.level = level;
        out.won = status == 0;
        out.passes = r.passes;
        out.closest = r.closestCall;
        std::snprintf(out.closestTo, sizeof out.closestTo, "%s", r.closestTo.c_str());
        out.coins = r.coins;
        out.rings = r.rings;
        out.ringsPassed = r.ringsPassed;
        out.gameSeconds = r.gameSeconds;
        // A row is far smaller than what a pipe takes in one piece, so one write either sends it
        // whole or has failed.
        const bool sent = write(rowFds[1], &out, sizeof out) == static_cast<ssize_t>(sizeof out);
        close(rowFds[1]);
        // _exit skips the exit handlers and static destructors the child inherited from the
        // parent. A row that could not be sent turns even a won level into a lost one.
        _exit(sent ? status : 1);
    }
    // The parent must give up the writing ends: while it held them, its reads would never meet the
    // end of the pipe, and children forked later would inherit them too.
    close(fds[1]);
    close(rowFds[1]);
    return {pid, fds[0], rowFds[0]};
}

// A level's child as the parent follows it: what it printed, the bytes of its row, and its result.
struct Playing {
    Child child;
    std::string report;
    std::string rowBytes;
    // Set once the report is complete, whether the child was reaped or could not be started;
    // RunAll prints no level before that.
    bool done = false;
    bool won = false;
};

// Reads what `fd` holds into `to`; at its end the fd is closed and set to -1.
void Drain(int& fd, std::string& to) {
    // One read per call, of up to 4096 bytes. It waits if the pipe is empty, so RunAll calls it
    // after poll has reported the pipe, or when it means to wait.
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
        to.append(buffer, static_cast<std::size_t>(n));
        return;
    }
    // An interrupted read leaves the pipe open for the next call; another error is treated like
    // the end, so the loop waiting on this pipe can finish.
    if (n < 0 && errno == EINTR) return;
    close(fd);
    fd = -1;
}

// A child whose pipes have both ended is reaped: its row, and whether it won; one that did not end
// normally lost.
void Reap(int level, Playing& p, Row& row) {
    int status = 0;
    // A signal may interrupt the wait; going on without the status would leave the child unreaped
    // and its result unknown.
    while (waitpid(p.child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    p.done = true;
    // The child died from a signal, so its row keeps the defaults, and this line follows whatever
    // it had already printed.
    if (!WIFEXITED(status)) {
        p.report += fmt::format("level {}: lost (the run crashed)\n", level);
        return;
    }
    // Only a complete row is copied; both ends are the same program, so the layout matches. The
    // win is read from the exit status, not from the row.
    if (p.rowBytes.size() == sizeof(Row)) std::memcpy(&row, p.rowBytes.data(), sizeof(Row));
    p.won = WEXITSTATUS(status) == 0;
}

// Returns how many levels were not won. The caller passes rows with one entry per level, level 1
// at index 0, while the local list has an unused entry 0 so that its index is the level itself.
int RunAll(int count, int jobs, const Vantoro::LevelRunOptions& options, std::vector<Row>& rows) {
    std::vector<Playing> levels(static_cast<std::size_t>(count) + 1);
    for (int level = 1; level <= count; ++level) {
        rows[static_cast<std::size_t>(level - 1)] = Row{};
        rows[static_cast<std::size_t>(level - 1)].level = level;
    }
    // Levels below printed have been reported, those from printed up to next have been started or
    // have failed to start, and running counts the children not yet reaped.
    int failed = 0, next = 1, running = 0;
    for (int printed = 1; printed <= count;) {
        // Keep `jobs` levels at play: a long level holds back only the printing of those after it.
        for (; next <= count && running < jobs; ++next) {
            Playing& p = levels[static_cast<std::size_t>(next)];
            p.child = StartLevel(next, options);
            if (p.child.pid >= 0) {
                ++running;
                continue;
            }
            fmt::print(stderr, "error: cannot start a process for level {}\n", next);
            // A level without a process counts as lost and takes no slot, so the loop goes
            // straight on to the next one.
            p.report = fmt::format("level {}: lost (no process to play it)\n", next);
            p.done = true;
        }
        // Stops at the first unfinished level: if 3 ends before 2, its report is held until 2 has
        // been printed.
        for (; printed <= count && levels[static_cast<std::size_t>(printed)].done; ++printed) {
            const Playing& p = levels[static_cast<std::size_t>(printed)];
            fmt::print("{}", p.report);
            std::fflush(stdout);
            failed += p.won ? 0 : 1;
        }
        if (printed > count) break;
        std::vector<pollfd> fds;
        // The three lists run in step: entry i of each is a pipe, the descriptor Drain may set to
        // -1, and the text it feeds. The pointers stay good because the list of levels never
        // changes size.
        std::vector<int*> owners;
        std::vector<std::string*> into;
        // Levels already finished but waiting to be printed are passed over, so that poll sees
        // open pipes alone.
        for (int level = printed; level < next; ++level) {
            Playing& p = levels[static_cast<std::size_t>(level)];
            if (p.done) continue;
            if (p.child.out >= 0) {
                fds.push_back({p.child.out, POLLIN, 0});
                owners.push_back(&p.child.out);
                into.push_back(&p.report);
            }
            if (p.child.row >= 0) {
                fds.push_back({p.child.row, POLLIN, 0});
                owners.push_back(&p.child.row);
                into.push_back(&p.rowBytes);
            }
        }
        if (!fds.empty() && poll(fds.data(), fds.size(), -1) < 0) {
            // After a signal poll has filled in no results, so the lists are built again and the
            // wait starts over.
            if (errno == EINTR) continue;
            // Without poll, the level printed next is waited for alone, to its end.
            Playing& p = levels[static_cast<std::size_t>(printed)];
            // The report pipe ends when the child exits; the small row fits in its own pipe
            // meanwhile, so reading one after the other does not block the child.
            while (p.child.out >= 0)
                Drain(p.child.out, p.report);
            while (p.child.row >= 0)
                Drain(p.child.row, p.rowBytes);
        } else {
            // Any event counts, not just data: a closed pipe may show only a hang-up, and unless
            // it were drained and closed, poll would return at once for ever.
            for (std::size_t i = 0; i < fds.size(); ++i)
                if (fds[i].revents != 0) Drain(*owners[i], *into[i]);
        }
        for (int level = printed; level < next; ++level) {
            Playing& p = levels[static_cast<std::size_t>(level)];
            // Both pipes must have ended first, so that the whole report and row are in hand and
            // the wait for the child is short. Reaping frees a slot, which the next round fills.
            if (p.done || p.child.out >= 0 || p.child.row >= 0) continue;
            Reap(level, p, rows[static_cast<std::size_t>(level - 1)]);
            --running;
        }
    }
    return failed;
}

// Draws value as a share of full, rounded to the nearest block: 10 of 60 at width 20 gives 3.33 +
// 0.5, cut to 3. A full of zero, as when no level recorded any time, gives an empty bar instead of
// a division by zero.
std::string Bar(double value, double full, int width) {
    const int n = full > 0 ? static_cast<int>(value / full * width + 0.5) : 0;
    std::string s;
    for (int i = 0; i < std::clamp(n, 0, width); ++i)
        s += "\u2588";
    return s;
}

// The difficulty table: a row per level, then the averages of each country.
void PrintTable(const std::vector<Row>& rows) {
    std::shared_ptr<Vantoro::LeagueSettingsAsset> league =
        engine::Assets::Load<Vantoro::LeagueSettingsAsset>("data/league/League.asset.json");
    // Without a league, or with a count that is not positive, 9 stands in; the divisions and the
    // step of the loop below need a number above zero.
    const int per = league && league->LevelsPerCountry > 0 ? league->LevelsPerCountry : 9;
    auto country = [&](int level) {
        // With 9 levels per country, level 9 gives index 0 and level 10 gives index 1, shown as
        // "country 2" when the league has no such entry.
        const int i = (level - 1) / per;
        const Vantoro::CountryAsset* c = league ? league->Country(i) : nullptr;
        return c ? c->countryName : fmt::format("country {}", i + 1);
    };
    // The longest game time sets the scale of the bars: that level gets all 20 blocks.
    double longest = 0;
    for (const Row& r : rows)
        longest = std::max(longest, r.gameSeconds);
    auto closest = [](float m) { return m < 0 ? std::string("-") : fmt::format("{:.2f}", m); };
    fmt::print(
        "\n| level | country | result | passes | closest call (m) | to | coins | rings | game time (s) | |\n"
        "|---:|---|---|---:|---:|---|---:|---:|---:|---|\n");
    for (const Row& r : rows)
        fmt::print("| {} | {} | {} | {} | {} | {} | {} | {} | {:.1f} | {} |\n", r.level, country(r.level),
                   r.won ? "won" : "LOST", r.passes, closest(r.closest), r.closestTo, r.coins,
                   r.rings ? fmt::format("{}/{}", r.ringsPassed, r.rings) : "-", r.gameSeconds,
                   Bar(r.gameSeconds, longest, 20));
    fmt::print("\n| country | levels | passes (mean) | closest call (mean, m) | game time (mean, s) |\n"
               "|---|---|---:|---:|---:|\n");
    for (size_t from = 0; from < rows.size(); from += per) {
        // The last country may be short: 10 rows at 9 per country give levels 1-9 and 10-10.
        const size_t to = std::min(rows.size(), from + per);
        double passes = 0, time = 0, near = 0;
        // The mean closest call is taken over the rows that have one, while passes and time are
        // divided by all rows of the country, lost levels included.
        int measured = 0;
        for (size_t i = from; i < to; ++i) {
            passes += rows[i].passes;
            time += rows[i].gameSeconds;
            if (rows[i].closest >= 0) {
                near += rows[i].closest;
                ++measured;
            }
        }
        const double n = static_cast<double>(to - from);
        fmt::print("| {} | {}-{} | {:.1f} | {} | {:.1f} |\n", country(rows[from].level), rows[from].level,
                   rows[to - 1].level, passes / n, measured ? fmt::format("{:.2f}", near / measured) : "-",
                   time / n);
    }
}

bool WriteScript(const std::string& path, const Vantoro::LevelRunResult& r) {
    // The ordered kind of JSON keeps the keys as written here: frame, pointer, x, y.
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    for (const auto& e : r.events)
        events.push_back({{"frame", e.frame}, {"pointer", e.pointer}, {"x", e.x}, {"y", e.y}});
    std::ofstream out(path);
    out << nlohmann::ordered_json{{"events", events}}.dump(1) << "\n";
    // A file that could not be opened leaves the stream failed through the writes above, and this
    // reports it.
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
    // 0 stands for no level given, which works because levels count from 1.
    long long level = 0;
    // An option matches only together with a value in its range. "--seed -1" therefore falls
    // through to the last branch and ends with status 2, as does a second level number.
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
        } else if (a == "--step-offset" && i + 1 < argc && ParseInt(argv[i + 1], n) && n >= 0 && n <= 1000) {
            options.stepOffsetMs = static_cast<float>(n);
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
    // Exactly one of --all and a level is needed: "--all 3" makes both sides true and an empty
    // command line makes both false, and either is refused.
    if (all == (level != 0)) {
        Usage();
        return 2;
    }
    // Named lists keep index 0 empty: levels count from 1.
    auto* list = Vantoro::GameLevelListSettings::Instance();
    // A list of 46 entries with its first one empty gives 45 levels.
    const int count = list->LevelCount() - (list->UseIrregularName() ? 1 : 0);
    if (!all) {
        // Compared while still a long long, so a huge number is refused here and the cast to int
        // below cannot change it.
        if (level > count) {
            fmt::print(stderr, "vantoro-levelcheck: there is no level {} (the game has {})\n", level, count);
            return 2;
        }
        options.level = static_cast<int>(level);
        const auto result = Vantoro::PlayLevel(options);
        // The script is written for lost runs as well; if that fails, the result is not reported.
        if (!record.empty() && !WriteScript(record, result)) {
            fmt::print(stderr, "vantoro-levelcheck: cannot write {}\n", record);
            return 2;
        }
        return Report(options.level, result);
    }
    // The children all get the same options, so every level would be given the same trace file.
    if (!options.trace.empty() || !record.empty()) {
        fmt::print(stderr, "vantoro-levelcheck: --trace and --record go with one level\n");
        return 2;
    }
    std::vector<Row> rows(static_cast<std::size_t>(count));
    const int failed = RunAll(count, jobs, options, rows);
    // This line comes after the last report, since RunAll returns once all of them are printed.
    fmt::print("{} of {} levels won\n", count - failed, count);
    PrintTable(rows);
    return failed == 0 ? 0 : 1;
}
