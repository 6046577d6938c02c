/*
 * Passes a bar's maximum and current value to a slider, or logs a warning and does nothing when
 * none is set. The two-number initialization is reached through a handler registered with
 * FloatPairEvent, the one-number form through reflection under the same name.
 */
#include "game/economy/SliderValueSetter.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"
#include "game/economy/FloatPairEvent.h"

namespace Vantoro {

engine::Slider* SliderValueSetter::Target() {
    if (!slider) engine::Log::Warningf("SliderValueSetter on {} has no slider", sceneObject().name());
    return slider.Get();
}

void SliderValueSetter::OnSliderInitialization(float maxValue, float currentValue) {
    if (engine::Slider* s = Target()) {
        s->SetMaxValue(maxValue);
        s->SetValue(currentValue);
    }
}

void SliderValueSetter::OnSliderUpdate(float currentValue) {
    if (engine::Slider* s = Target()) s->SetValue(currentValue);
}

} // namespace Vantoro

namespace {
// Both names must match the scene call exactly. Otherwise the one-number form runs, and a pair of
// 100 and 40 shows as 100 of 100.
[[maybe_unused]] const bool pairRegistered = Vantoro::FloatPairEvent::RegisterOperation(
    "Vantoro::SliderValueSetter", "OnSliderInitialization",
    [](engine::Component& c, float max, float current) {
        static_cast<Vantoro::SliderValueSetter&>(c).OnSliderInitialization(max, current);
    });
} // namespace

ENGINE_REFLECT(Vantoro::SliderValueSetter) {
    using Vantoro::SliderValueSetter;
    type.Field("slider", &SliderValueSetter::slider);
    // The cast selects the one-argument overload, since the bare name is ambiguous.
    type.Operation("OnSliderInitialization", static_cast<void (SliderValueSetter::*)(float)>(
                                                 &SliderValueSetter::OnSliderInitialization));
    type.Operation("OnSliderUpdate", &SliderValueSetter::OnSliderUpdate);
}
