/*
 * Adds up frames and their durations until more than SampleTime has passed, then shows their
 * quotient and starts over: 60 frames in 1.01 s read "59 FPS".
 */
#include "game/devtools/FpsCounter.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/scene/Reflect.h"

#include <fmt/format.h>

void FpsCounter::OnUpdate() {
    _elapsedTime += engine::Time::deltaTime();
    _framesPassed += 1;
    if (_elapsedTime > SampleTime) {
        const int fps = engine::Mathf::RoundToInt(static_cast<float>(_framesPassed) / _elapsedTime);
        if (fpsText) fpsText->SetText(fmt::format("{} FPS", fps));
        _elapsedTime = 0;
        _framesPassed = 0;
    }
}

ENGINE_REFLECT(FpsCounter) {
    type.Field("fpsText", &FpsCounter::fpsText);
}
