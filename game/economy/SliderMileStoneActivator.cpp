#include "game/economy/SliderMileStoneActivator.h"

#include "engine/scene/Reflect.h"

#include <limits>

namespace Vantoro {

namespace {
// Width of one marker's share of the bar; a list without markers never reaches a threshold.
float Step(float max, size_t markers) {
    return markers ? max / static_cast<float>(markers) : std::numeric_limits<float>::infinity();
}
} // namespace

void SliderMileStoneActivator::OnCreate() {
    if (!slider) slider = GetComponent<engine::Slider>();
}

void SliderMileStoneActivator::ValueChangeListener(float /*value*/) {
    if (!slider) return;
    const float v = slider->value;
    const float a = Step(slider->maxValue, activeMilesTones.size());
    const float b = Step(slider->maxValue, inactiveMilesTones.size());
    if (_activeMileStoneValue == 0 || _inactiveMileStoneValue == 0) {
        _activeMileStoneValue = a;
        _inactiveMileStoneValue = b;
        return;
    }
    // Both lists advance at the same steps, so a marker lit and its dim twin swap at once.
    if (_activeMileStoneValue <= v && _currentActiveIndex < static_cast<int>(activeMilesTones.size())) {
        if (auto& m = activeMilesTones[_currentActiveIndex]) m->SetActive(true);
        ++_currentActiveIndex;
        _activeMileStoneValue = a * static_cast<float>(_currentActiveIndex + 1);
    }
    if (_inactiveMileStoneValue <= v && _currentInactiveIndex < static_cast<int>(inactiveMilesTones.size())) {
        if (auto& m = inactiveMilesTones[_currentInactiveIndex]) m->SetActive(false);
        ++_currentInactiveIndex;
        _inactiveMileStoneValue = b * static_cast<float>(_currentInactiveIndex + 1);
    }
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::SliderMileStoneActivator) {
    using Vantoro::SliderMileStoneActivator;
    type.Field("slider", &SliderMileStoneActivator::slider);
    type.Field("activeMilesTones", &SliderMileStoneActivator::activeMilesTones);
    type.Field("inactiveMilesTones", &SliderMileStoneActivator::inactiveMilesTones);
    type.Operation("ValueChangeListener", &SliderMileStoneActivator::ValueChangeListener);
}
