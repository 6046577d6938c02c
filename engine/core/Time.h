#pragma once

#include "engine/core/ContextSlot.h"

#include <cstdint>

namespace engine {

/// The clock of one context.
struct TimeState {
    float deltaTime = 0, unscaledDeltaTime = 0, fixedDeltaTime = 0.02f, timeScale = 1;
    double time = 0, unscaledTime = 0;
    int64_t frameCount = 0;
    bool inPhysicsStep = false;
    bool inFrame = false;
    bool paused = false;
};

/// Frame clock of the running game. Frame times are capped at 1/3 s; scaled values follow the global
/// time scale; inside physics steps the frame time reads as the fixed step.
class Time {
public:
    static float deltaTime() {
        const TimeState& s = S();
        return s.inPhysicsStep ? s.fixedDeltaTime * s.timeScale : s.deltaTime;
    }
    static float unscaledDeltaTime() { return S().unscaledDeltaTime; }
    static float fixedDeltaTime() { return S().fixedDeltaTime; }
    static void SetFixedDeltaTime(float v) { S().fixedDeltaTime = v > 0.0001f ? v : 0.0001f; }
    /// Scaled game seconds since start.
    static float time() { return static_cast<float>(S().time); }
    static double timeAsDouble() { return S().time; }
    static float unscaledTime() { return static_cast<float>(S().unscaledTime); }
    static double unscaledTimeAsDouble() { return S().unscaledTime; }
    /// Real seconds since start (the runner's clock; fixed steps in headless runs).
    static float realtimeSinceStartup() { return static_cast<float>(S().unscaledTime); }
    static float timeScale() { return S().timeScale; }
    /// Changes the global time scale (0 stops scaled waits and physics steps); reported to the trace.
    static void SetTimeScale(float value);
    /// A paused game: scaled frame time reads 0, game time and physics stand still, and routines wait
    /// (real-time waits aside). Independent of the time scale, so slow motion survives a pause.
    static bool IsPaused() { return S().paused; }
    static void SetPaused(bool paused);
    static int64_t frameCount() { return S().frameCount; }
    static bool IsInPhysicsStep() { return S().inPhysicsStep; }
    /// True between the start and the end of a frame.
    static bool IsInFrame() { return S().inFrame; }

    static constexpr float MaximumDeltaTime = 1.0f / 3.0f;

    // Driven by the engine's frame loop.
    static void BeginFrame(double realDelta);
    static void EndFrame() {
        ++S().frameCount;
        S().inFrame = false;
    }
    static void SetInPhysicsStep(bool v) { S().inPhysicsStep = v; }
    static void Reset();

private:
    static TimeState& S() { return ContextSlot<TimeState>::Get(); }
};

} // namespace engine
