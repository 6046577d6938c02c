#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Slider.h"

#include <vector>

namespace Vantoro {

/// Lights the milestone markers of a bar as its slider fills: one list is shown and the other hidden,
/// one marker of each per value change, at equal steps of the slider's maximum.
class SliderMileStoneActivator : public engine::Component {
public:
    engine::Ref<engine::Slider> slider;
    std::vector<engine::Ref<engine::SceneObject>> activeMilesTones;
    std::vector<engine::Ref<engine::SceneObject>> inactiveMilesTones;

    /// Bound to the slider's value change; reads the slider's own value. The first call after
    /// creation only sets the thresholds.
    void ValueChangeListener(float value);

    void OnCreate() override;

private:
    float _activeMileStoneValue = 0;
    float _inactiveMileStoneValue = 0;
    int _currentActiveIndex = 0;
    int _currentInactiveIndex = 0;
};

} // namespace Vantoro
