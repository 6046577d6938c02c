/*
 * Carries a run from the command line to the exit code. Run parses and checks the options, answers
 * the ones that just print, then makes a Context and hands over to the headless or windowed
 * runner. The headless loop sits between Start and Shutdown and polls the quit flag in RunState
 * before each frame. Exit code 2 means bad options or an unreadable input script, and 1 a failed
 * headless start.
 */
#include "engine/app/Application.h"

#include "engine/app/Context.h"
#include "engine/app/Engine.h"
#include "engine/app/WindowRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/Version.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/scene/SceneManager.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {
// Installed once by the program's main, like the game's reset: configuration, not engine state.
Application::StartHook g_startHook;
} // namespace

void Application::SetStartHook(StartHook hook) {
    g_startHook = std::move(hook);
}

void Application::Quit() {
    RunState::Get().quit = true;
}
bool Application::IsQuitRequested() {
    return RunState::Get().quit;
}

bool Application::Start(const Options& o) {
    RunState& run = RunState::Get();
    // Cleared before the scene loads, so a quit requested while loading or in the start hook still
    // counts.
    run.quit = false;
    run.screenshot = o.screenshot;
    run.ads = o.ads;
    if (!o.assets.empty()) Paths::SetAssetRoot(o.assets);
    if (!o.dataDir.empty()) Paths::SetPersistentDataPath(o.dataDir);
    if (!o.trace.empty() && !Trace::Open(o.trace)) {
        std::fprintf(stderr, "error: cannot write the trace file %s\n", o.trace.c_str());
        return false;
    }
    // A given seed wins; without one, headless runs use 0 so that they repeat. Seeding comes
    // before the first scene loads, so random draws made while loading follow the seed too.
    uint64_t seed = o.hasSeed ? o.seed
                    : o.headless
                        ? 0
                        : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    Random::InitState(seed);
    if (!SceneManager::LoadFirstScene(o.scene)) {
        Log::Errorf("Cannot start scene \"{}\"", o.scene);
        return false;
    }
    if (g_startHook) g_startHook(o);
    return true;
}

bool Application::LoadInputScript(const Options& o, InputScript& script) {
    // No script is a success and leaves `script` as it was.
    if (o.input.empty()) return true;
    auto loaded = InputScript::Load(o.input);
    if (!loaded) {
        std::fprintf(stderr, "error: %s\n", loaded.GetError().message.c_str());
        return false;
    }
    script = std::move(*loaded);
    return true;
}

void Application::Shutdown() {
    Engine::Reset();
    Trace::Close();
}

int Application::RunHeadless(const Options& o) {
    Screen::SetSize(o.screenW, o.screenH);
    InputScript script;
    // Read before Start, so a bad script can return without a Shutdown.
    if (!LoadInputScript(o, script)) return 2;
    if (!Start(o)) {
        Shutdown();
        return 1;
    }
    // A frame count wins over seconds, and a part of a frame rounds up: 0.01 s at 60 fps is 0.6,
    // so 1 frame.
    int64_t frames = o.frames >= 0
                         ? o.frames
                         : (o.seconds >= 0 ? static_cast<int64_t>(std::ceil(o.seconds * o.fps)) : 600);
    const double dt = 1.0 / o.fps;
    for (int64_t f = 0; f < frames && !IsQuitRequested(); ++f) {
        Input::BeginFrame();
        script.Apply(Time::frameCount());
        Engine::Frame(dt);
    }
    Shutdown();
    return 0;
}

int Application::Run(int argc, char** argv) {
    Paths::SetProgramPath(argc > 0 ? argv[0] : "vantoro");
    auto parsed = Options::Parse(argc, argv);
    if (!parsed) {
        std::fprintf(stderr, "vantoro: %s (vantoro --help lists the options)\n", parsed.GetError().message.c_str());
        return 2;
    }
    Options& o = *parsed;
    // Skipped for the options that just print, because Check can create folders and files.
    if (std::string error; !o.help && !o.version && !o.listScenes && !o.Check(error)) {
        std::fprintf(stderr, "vantoro: %s\n", error.c_str());
        return 2;
    }
    if (o.help) {
        std::printf("%s", Options::Usage());
        return 0;
    }
    if (o.version) {
        std::printf("vantoro %s\n", Version());
        return 0;
    }
    // Start sets this as well, but the scene listing returns before Start is reached.
    if (!o.assets.empty()) Paths::SetAssetRoot(o.assets);
    if (o.listScenes) {
        for (const auto& s : SceneManager::BuildScenes())
            std::printf("%s\n", s.c_str());
        return 0;
    }
    Context context;
    if (o.headless) return RunHeadless(o);
    return WindowRunner::Run(o);
}

} // namespace engine
