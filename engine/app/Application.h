#pragma once

#include "engine/app/Options.h"

#include <functional>

namespace engine {

class InputScript;

/// The program: parses the command line, makes the context, sets up paths, trace and seed, loads
/// the first scene and runs the headless or windowed loop.
class Application {
public:
    static int Run(int argc, char** argv);
    /// The headless loop on the current context.
    static int RunHeadless(const Options& options);
    /// Asks the running loop to stop after this frame.
    static void Quit();
    static bool IsQuitRequested();
    /// The --input script for either runner; false (said on stderr) when it cannot be read.
    static bool LoadInputScript(const Options& options, InputScript& script);
    /// Set up shared by both runners, on the current context; false when the first scene cannot start.
    static bool Start(const Options& options);
    static void Shutdown();
    /// Runs once the first scene has started (the game adds its program-wide tools here).
    using StartHook = std::function<void(const Options&)>;
    static void SetStartHook(StartHook hook);
};

} // namespace engine
