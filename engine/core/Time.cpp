#include "engine/core/Time.h"

#include "engine/core/Trace.h"

namespace engine {

void Time::SetTimeScale(float value) {
    TimeState& s = S();
    if (value < 0.0f) value = 0.0f;
    if (value == s.timeScale) return;
    s.timeScale = value;
    Trace::Emit("timescale", {{"value", value}});
}

void Time::BeginFrame(double realDelta) {
    TimeState& s = S();
    s.inFrame = true;
    double capped = realDelta > MaximumDeltaTime ? MaximumDeltaTime : (realDelta < 0 ? 0 : realDelta);
    s.unscaledDeltaTime = static_cast<float>(capped);
    s.deltaTime = static_cast<float>(capped * s.timeScale);
    s.unscaledTime += capped;
    s.time += capped * s.timeScale;
}

void Time::Reset() {
    S() = TimeState{};
}

} // namespace engine
