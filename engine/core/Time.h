#pragma once

#include <cstdint>

namespace engine {

/// Frame clock of the running game. Frame times are capped at 1/3 s; scaled values follow the global
/// time scale; inside physics steps the frame time reads as the fixed step.
class Time {
public:
    static float deltaTime() { return _inPhysicsStep ? _fixedDeltaTime * _timeScale : _deltaTime; }
    static float unscaledDeltaTime() { return _unscaledDeltaTime; }
    static float fixedDeltaTime() { return _fixedDeltaTime; }
    static void SetFixedDeltaTime(float v) { _fixedDeltaTime = v > 0.0001f ? v : 0.0001f; }
    /// Scaled game seconds since start.
    static float time() { return static_cast<float>(_time); }
    static double timeAsDouble() { return _time; }
    static float unscaledTime() { return static_cast<float>(_unscaledTime); }
    static double unscaledTimeAsDouble() { return _unscaledTime; }
    /// Real seconds since start (the runner's clock; fixed steps in headless runs).
    static float realtimeSinceStartup() { return static_cast<float>(_unscaledTime); }
    static float timeScale() { return _timeScale; }
    /// Changes the global time scale (0 stops scaled waits and physics steps); reported to the trace.
    static void SetTimeScale(float value);
    /// A paused game: scaled frame time reads 0, game time and physics stand still, and routines wait
    /// (real-time waits aside). Independent of the time scale, so slow motion survives a pause.
    static bool paused() { return _paused; }
    static void SetPaused(bool paused);
    static int64_t frameCount() { return _frameCount; }
    static bool inPhysicsStep() { return _inPhysicsStep; }
    /// True between the start and the end of a frame.
    static bool inFrame() { return _inFrame; }

    static constexpr float MaximumDeltaTime = 1.0f / 3.0f;

    // Driven by the engine's frame loop.
    static void BeginFrame(double realDelta);
    static void EndFrame() {
        ++_frameCount;
        _inFrame = false;
    }
    static void SetInPhysicsStep(bool v) { _inPhysicsStep = v; }
    static void Reset();

private:
    static inline float _deltaTime = 0, _unscaledDeltaTime = 0, _fixedDeltaTime = 0.02f, _timeScale = 1;
    static inline double _time = 0, _unscaledTime = 0;
    static inline int64_t _frameCount = 0;
    static inline bool _inPhysicsStep = false;
    static inline bool _inFrame = false;
    static inline bool _paused = false;
};

} // namespace engine
