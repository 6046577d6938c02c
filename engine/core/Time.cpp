/*
 * Updates the current context's clock: the real frame time is capped first, then scaled, and both
 * results are added to running totals. Changes of scale and pause are traced only when the value
 * really differs, so repeated calls leave no extra events.
 */
#include "engine/core/Time.h"

#include "engine/core/Trace.h"

#include <nlohmann/json.hpp>

namespace engine {

void Time::SetTimeScale(float value) {
    TimeState& s = S();
    if (value < 0.0f) value = 0.0f;
    if (value == s.timeScale) return;
    s.timeScale = value;
    Trace::Emit("timescale", {{"value", value}});
}

void Time::SetPaused(bool paused) {
    TimeState& s = S();
    if (paused == s.paused) return;
    s.paused = paused;
    // Scaled frame time reads 0 for the rest of this frame too; after resuming, it stays 0 until
    // the next BeginFrame.
    if (paused) s.deltaTime = 0;
    Trace::Emit("pause", {{"paused", paused}});
}

void Time::BeginFrame(double realDelta) {
    TimeState& s = S();
    s.inFrame = true;
    // A real delta of 0.5 s counts as 1/3 s; at a time scale of 0.5, game time then advances by
    // about 0.167 s and unscaled time by 0.333 s.
    double capped = realDelta > MaximumDeltaTime ? MaximumDeltaTime : (realDelta < 0 ? 0 : realDelta);
    s.unscaledDeltaTime = static_cast<float>(capped);
    const double scale = s.paused ? 0.0 : s.timeScale;
    s.deltaTime = static_cast<float>(capped * scale);
    s.unscaledTime += capped;
    s.time += capped * scale;
}

void Time::Reset() {
    S() = TimeState{};
}

} // namespace engine
