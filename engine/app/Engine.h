#pragma once

#include <functional>

namespace engine {

/// Places in the frame where engine modules plug in their work.
enum class FrameStage {
    FrameStart,  // after input, before scene operations (queued service callbacks, audio clock)
    PhysicsStep, // once per fixed step, after the physics-step hooks (simulation, trigger callbacks)
    Animation,   // after routines (animators)
    LateUpdate,  // after the after-update hooks (camera director)
    Render,      // drawing: 3D, then the interface
    FrameEnd,    // after due destructions
    Reset,       // the world is being emptied (tests, exit)
    Count
};

/// The frame loop: input, scene operations, starts, physics steps, per-frame hooks, routines,
/// animation, after-update hooks, drawing, end of frame.
class Engine {
public:
    /// Runs one frame of `realDelta` real seconds (the input of the frame is already applied).
    static void Frame(double realDelta);
    /// Adds work at a stage; lower `order` runs first. Returns an id for RemoveStage.
    static int AddStage(FrameStage stage, int order, std::function<void()> fn);
    static void RemoveStage(int id);
    /// True while drawing is wanted (a window exists).
    static bool rendering() { return _rendering; }
    static void SetRendering(bool on) { _rendering = on; }
    /// Empties the world and every module, resets time (tests, program exit).
    static void Reset();

private:
    static void RunStage(FrameStage stage);
    static inline double _accumulator = 0;
    static inline bool _rendering = false;
};

} // namespace engine
