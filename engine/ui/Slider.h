#pragma once

#include "engine/core/EnumNames.h"
#include "engine/core/Event.h"
#include "engine/scene/SceneEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class UIRect;

ENGINE_ENUM(SliderDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom);

/// A value between minValue and maxValue, shown by a fill rectangle that grows from the start edge and a
/// handle at the value. Pressing the slider sets the value at the pointer (pressing the handle keeps its
/// offset); dragging follows the pointer. Every change runs `onValueChanged` (the scene's calls get the
/// value) and `valueChanged`. Set the value with SetValue; writing `value` directly notifies no one.
class Slider : public Selectable {
public:
    Ref<UIRect> fillRect;
    Ref<UIRect> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    SceneEvent onValueChanged;
    Event<float> valueChanged;

    /// Clamps (and rounds with wholeNumbers) `v`, stores it and notifies when it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    void SetMinValue(float v);
    void SetMaxValue(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t) {
        SetValue(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(t)));
    }

    bool HandlesDrag() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnInitializePotentialDrag(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnBeforeLayout() override;

private:
    float Clamped(float v) const;
    bool Reversed() const {
        return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    }
    int Axis() const {
        return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
    }
    void UpdateVisuals();
    void UpdateDrag(Vector2 screen);
    UIRect* ClickRect() const;
    float _offset = 0; // where on the handle the press landed, in its parent's units
};

} // namespace engine
