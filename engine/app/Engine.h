#pragma once

namespace engine {

/// The short forms of the current context's frame, kept for the runners, tests and tools.
class Engine {
public:
    /// Runs one frame of `realDelta` real seconds on the current context (input already applied).
    static void Frame(double realDelta);
    /// True while drawing is wanted (a window exists).
    static bool IsRendering();
    static void SetRendering(bool on);
    /// Empties the current context's world and modules and starts it afresh.
    static void Reset();
};

} // namespace engine
