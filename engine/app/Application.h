#pragma once

#include "engine/app/Options.h"

#include <functional>

namespace engine {

/// The program: parses the command line, sets up paths, trace and seed, loads the first scene and
/// runs the headless or windowed loop.
class Application {
public:
    static int Run(int argc, char** argv);
    static int RunHeadless(const Options& options);
    /// The windowed runner, provided by the renderer.
    using WindowRunner = std::function<int(const Options&)>;
    static void SetWindowRunner(WindowRunner runner);
    static const Options& options();
    /// Asks the running loop to stop after this frame.
    static void Quit() { _quit = true; }
    static bool quitRequested() { return _quit; }
    /// Set up shared by both runners; false when the first scene cannot start.
    static bool Start(const Options& options);
    static void Shutdown();
    /// Runs once the first scene has started (the game adds its program-wide tools here).
    using StartHook = std::function<void(const Options&)>;
    static void SetStartHook(StartHook hook);

private:
    static inline bool _quit = false;
};

} // namespace engine
