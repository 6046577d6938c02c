// vantoro-soak: many levels in a row in one headless process, as a player who never stops would
// play them: the level checker's bot plays each level, then "Next" after a win or "Retry" after a
// loss reloads the start scene. It reports levels that never ended (frozen) and how the memory in
// use grows per level.
#include "engine/app/Application.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/devtools/LevelBot.h"
#include "game/player/Ball.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <malloc.h>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

void Usage() {
    fmt::print("usage: vantoro-soak [--levels N] [--seed N] [--warmup N] [--trace FILE]\n"
               "  plays N levels (default 2000) one after the other in this process, from a fresh data\n"
               "  folder; exits 1 when a level froze or the memory in use grew by 512 bytes a level or more\n"
               "  --trace FILE   JSON Lines trace of the whole run, every play after the one before\n");
}

std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The visible button named `name`, if any (the end screens show one of them).
engine::Button* VisibleButton(const std::string& name) {
    for (engine::Button* b : engine::FindObjectsOfType<engine::Button>(false))
        if (b->sceneObject().name() == name && b->sceneObject().IsActiveInHierarchy() && b->IsEnabled())
            return b;
    return nullptr;
}

// Least-squares slope of y over x.
double Slope(const std::vector<double>& y) {
    const double n = static_cast<double>(y.size());
    if (n < 2) return 0;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < y.size(); ++i) {
        const double x = static_cast<double>(i);
        sx += x;
        sy += y[i];
        sxx += x * x;
        sxy += x * y[i];
    }
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

} // namespace

int main(int argc, char** argv) {
    engine::Paths::SetProgramPath(argc > 0 ? argv[0] : "vantoro-soak");
    engine::Log::SetEcho(false);
    long levels = 2000, warmup = 100;
    std::uint64_t seed = 0;
    bool hasty = false;
    std::string trace;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--hasty") {
            hasty = true;
        } else if (a == "--trace" && i + 1 < argc) {
            trace = argv[++i];
        } else if ((a == "--levels" || a == "--seed" || a == "--warmup") && i + 1 < argc) {
            char* end = nullptr;
            const long long v = std::strtoll(argv[++i], &end, 10);
            if (*end != '\0' || v < 0) {
                Usage();
                return 2;
            }
            if (a == "--levels") levels = static_cast<long>(v);
            if (a == "--seed") seed = static_cast<std::uint64_t>(v);
            if (a == "--warmup") warmup = static_cast<long>(v);
        } else {
            Usage();
            return a == "--help" ? 0 : 2;
        }
    }
    std::string dir = (std::filesystem::temp_directory_path() / "vantoro-soak-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        fmt::print(stderr, "vantoro-soak: cannot make a data folder\n");
        return 2;
    }
    engine::Options o;
    o.headless = true;
    o.hasSeed = true;
    o.seed = seed;
    o.dataDir = dir;
    o.trace = trace;
    engine::Screen::SetSize(o.screenW, o.screenH);
    if (!engine::Application::Start(o)) {
        fmt::print(stderr, "vantoro-soak: the start scene does not start\n");
        return 1;
    }
    const double dt = 1.0 / o.fps;
    auto frame = [dt] {
        engine::Input::BeginFrame();
        engine::Engine::Frame(dt);
    };
    std::map<std::string, long> outcomes;
    long frozen = 0, stuck = 0, hastyKicks = 0;
    // A catch: the ball goes to a footballer after it has been in the air this level.
    bool inAir = false;
    std::int64_t caughtAt = -1;
    int token = 0;
    Vantoro::Ball::onBallChangeOwner.AddListener(
        &token, std::function<void(engine::Transform*)>([&](engine::Transform* owner) {
            Vantoro::Ball* ball = Vantoro::Ball::Instance();
            const bool toBall = !owner || (ball && owner == &ball->transform());
            if (toBall)
                inAir = true;
            else if (inAir && caughtAt < 0)
                caughtAt = engine::Time::frameCount();
        }));
    std::vector<double> heap;
    const std::size_t heapAtStart = HeapInUse();
    for (long level = 0; level < levels; ++level) {
        Vantoro::LevelBot bot;
        // The bot's limit is game time since start; this process has been playing for a while.
        bot.timeLimit = static_cast<float>(engine::Time::timeAsDouble() + 120.0);
        inAir = false;
        caughtAt = -1;
        const int delay = 1 + static_cast<int>(level % 4);
        // Marks where each play starts in the trace, to find play N among thousands.
        engine::Trace::Emit("soak", {{"play", level + 1}, {"event", "start"}});
        while (bot.outcome() == Vantoro::LevelBot::Outcome::Playing) {
            engine::Input::BeginFrame();
            const std::int64_t since = caughtAt < 0 ? -1 : engine::Time::frameCount() - caughtAt;
            if (hasty && since >= 0 && since <= delay + 4) {
                // The catcher aims and kicks at once, a long pull straight down from his feet.
                const float x = 0.55f * static_cast<float>(engine::Screen::width());
                const float y = 0.4f * static_cast<float>(engine::Screen::height());
                if (since == delay) engine::Input::PointerDown(x, y);
                if (since == delay + 1) engine::Input::PointerMove(x, y - 196);
                if (since == delay + 2) engine::Input::PointerMove(x, y - 392);
                if (since == delay + 4) {
                    engine::Input::PointerUp(x, y - 392);
                    ++hastyKicks;
                }
            } else {
                bot.Step();
            }
            engine::Engine::Frame(dt);
        }
        const bool won = bot.outcome() == Vantoro::LevelBot::Outcome::Won;
        engine::Trace::Emit("soak",
                            {{"play", level + 1}, {"event", won ? "won" : "lost"}, {"reason", bot.reason()}});
        ++outcomes[(won ? "won: " : "lost: ") + bot.reason()];
        if (!won) {
            // Which play and which level scene: enough to replay it with the level checker.
            std::string scenes;
            for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
                if (engine::Scene* s = engine::SceneManager::GetSceneAt(i))
                    scenes += (scenes.empty() ? "" : ", ") + s->name();
            fmt::print(stderr, "play {}: lost ({}) in {}\n", level + 1, bot.reason(), scenes);
        }
        if (bot.reason() == "timeout") {
            // No end screen comes for a level that never ends: start it again as Retry would.
            ++frozen;
            engine::SceneManager::LoadScene("First Scene");
            frame();
            frame();
            heap.push_back(static_cast<double>(HeapInUse()));
            continue;
        }
        // The end screen, then its button: what the player taps next.
        const char* next = won ? "Next Button" : "Retry Button";
        engine::Button* button = nullptr;
        const double giveUp = engine::Time::timeAsDouble() + 20.0;
        while (!(button = VisibleButton(next)) && engine::Time::timeAsDouble() < giveUp)
            frame();
        if (!button) {
            ++stuck;
            fmt::print(stderr, "level {}: no \"{}\" after the {}\n", level + 1, next, bot.reason());
            break;
        }
        button->Click();
        frame();
        frame();
        heap.push_back(static_cast<double>(HeapInUse()));
        if ((level + 1) % 250 == 0)
            fmt::print("{} levels, {:.1f} game hours, heap in use {:.1f} KB\n", level + 1,
                       engine::Time::timeAsDouble() / 3600.0, heap.back() / 1024.0);
    }
    Vantoro::Ball::onBallChangeOwner.RemoveAll(&token);
    engine::Application::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);

    const std::vector<double> measured(heap.begin() + std::min<long>(warmup, static_cast<long>(heap.size())),
                                       heap.end());
    const double perLevel = Slope(measured);
    fmt::print("levels played: {}\n", heap.size());
    for (const auto& [what, count] : outcomes)
        fmt::print("  {:<28} {}\n", what, count);
    if (hasty) fmt::print("quick kicks right after a catch: {}\n", hastyKicks);
    fmt::print("frozen levels (no end in 120 s): {}\n", frozen);
    fmt::print("end screens without their button: {}\n", stuck);
    fmt::print("heap in use: {:.1f} KB at start, {:.1f} KB after the last level\n", heapAtStart / 1024.0,
               heap.empty() ? 0.0 : heap.back() / 1024.0);
    fmt::print("heap growth per level after {} warm-up levels: {:.1f} bytes\n", warmup, perLevel);
    return frozen == 0 && stuck == 0 && static_cast<long>(heap.size()) == levels && perLevel < 512 ? 0 : 1;
}
