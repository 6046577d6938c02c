#include "engine/core/Time.h"

#include "engine/core/Trace.h"

namespace engine {

void Time::SetTimeScale(float value) {
    if (value < 0.0f) value = 0.0f;
    if (value == _timeScale) return;
    _timeScale = value;
    Trace::Emit("timescale", {{"value", value}});
}

void Time::SetPaused(bool paused) {
    if (paused == _paused) return;
    _paused = paused;
    if (paused) _deltaTime = 0;
    Trace::Emit("pause", {{"paused", paused}});
}

void Time::BeginFrame(double realDelta) {
    _inFrame = true;
    double capped = realDelta > MaximumDeltaTime ? MaximumDeltaTime : (realDelta < 0 ? 0 : realDelta);
    const double scale = _paused ? 0.0 : _timeScale;
    _unscaledDeltaTime = static_cast<float>(capped);
    _deltaTime = static_cast<float>(capped * scale);
    _unscaledTime += capped;
    _time += capped * scale;
}

void Time::Reset() {
    _deltaTime = _unscaledDeltaTime = 0;
    _fixedDeltaTime = 0.02f;
    _timeScale = 1;
    _time = _unscaledTime = 0;
    _frameCount = 0;
    _inPhysicsStep = false;
    _inFrame = false;
    _paused = false;
}

} // namespace engine
