#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Slider.h"

namespace Vantoro {

/// Shows a bar's maximum and charge on a slider; bound in the scene to the bar's events.
class SliderValueSetter : public engine::Component {
public:
    engine::Ref<engine::Slider> slider;

    /// Maximum first, then the value.
    void OnSliderInitialization(float maxValue, float currentValue);
    /// A one-number initialization (the slow motion's, raised while the charge is full) is a full bar.
    void OnSliderInitialization(float maxValue) { OnSliderInitialization(maxValue, maxValue); }
    void OnSliderUpdate(float currentValue);

private:
    engine::Slider* Target();
};

} // namespace Vantoro
