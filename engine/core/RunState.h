#pragma once

#include "engine/core/ContextSlot.h"

#include <string>

namespace engine {

/// How the current context runs, for the modules that behave differently with a window: set by
/// the runner, read below it.
struct RunState {
    bool rendering = false; // a window exists and frames are drawn
    bool quit = false;      // the loop stops after this frame
    std::string screenshot; // --screenshot, empty when none
    std::string ads = "ok"; // --ads, the local ad network's mode

    static RunState& Get() { return ContextSlot<RunState>::Get(); }
};

} // namespace engine
