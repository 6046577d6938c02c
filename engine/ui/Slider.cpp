/*
 * Turns pointer positions and assigned numbers into a clamped value, and shows that value by
 * moving the anchors of the fill and handle rectangles. Pointer events go through UpdateDrag,
 * which makes a 0..1 position of the screen point and passes it by SetNormalizedValue to SetValue,
 * where listeners are told. Values written straight into the fields are picked up before layout,
 * without notifying. A press stores the grab offset that later drag events subtract, so the press
 * has to come first.
 */
#include "engine/ui/Slider.h"

#include "engine/scene/Reflect.h"
#include "engine/ui/UIRect.h"

#include <cmath>

namespace engine {

// The limits are sorted first, so they may be given in falling order: with minValue 10 and
// maxValue 0 the value stays in 0..10, and SetNormalizedValue(0.25) gives 7.5.
float Slider::Clamped(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValueWithoutNotify(float v) {
    value = Clamped(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    float next = Clamped(v);
    bool changed = next != value;
    value = next;
    UpdateVisuals();
    if (!changed) return;
    // A call run by onValueChanged may destroy this slider, so the Ref is tested before the member
    // valueChanged is touched.
    Ref<Slider> self(this);
    onValueChanged.Invoke(Value(next));
    if (self) valueChanged.Invoke(next);
}

void Slider::SetMinValue(float v) {
    minValue = v;
    // Clamps the current value again and notifies only if the new limit moved it: 0.2 becomes 0.5
    // when the minimum rises to 0.5.
    SetValue(value);
}

void Slider::SetMaxValue(float v) {
    maxValue = v;
    SetValue(value);
}

float Slider::normalizedValue() const {
    // Equal limits leave no range to divide by; the slider then shows as empty.
    if (Mathf::Approximately(minValue, maxValue)) return 0;
    return Mathf::InverseLerp(minValue, maxValue, value);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const int axis = Axis();
    if (UIRect* fill = fillRect.Get()) {
        // The fill spans its parent across the slider, and one edge moves along it: 0.3 covers 0
        // to 0.3, or 0.7 to 1 when reversed.
        Vector2 amin{0, 0}, amax{1, 1};
        float& lo = axis ? amin.y : amin.x;
        float& hi = axis ? amax.y : amax.x;
        if (Reversed())
            lo = 1 - t;
        else
            hi = t;
        fill->anchorMin = amin;
        fill->anchorMax = amax;
    }
    if (UIRect* handle = handleRect.Get()) {
        float at = Reversed() ? 1 - t : t;
        if (axis) {
            handle->anchorMin.y = handle->anchorMax.y = at;
        } else {
            handle->anchorMin.x = handle->anchorMax.x = at;
        }
    }
}

void Slider::OnBeforeLayout() {
    // Catch values written straight into the fields.
    value = Clamped(value);
    UpdateVisuals();
}

// Positions are measured in the parent of the handle, or else of the fill, because their anchors
// are fractions of that rectangle.
UIRect* Slider::ClickRect() const {
    for (const Ref<UIRect>* part : {&handleRect, &fillRect})
        if (UIRect* r = part->Get())
            if (Transform* p = r->transform().parent())
                if (auto* pr = p->sceneObject().GetComponent<UIRect>()) return pr;
    return GetComponent<UIRect>();
}

void Slider::UpdateDrag(Vector2 screen) {
    UIRect* area = ClickRect();
    if (!area || !area->IsLaidOut()) return;
    Vector2 local = area->ScreenToLocal(screen);
    LayoutRect r = area->rect();
    int axis = Axis();
    float size = axis ? r.height : r.width;
    if (size <= 0) return;
    // With a width of 200, a pointer 60 from the left edge and an offset of 10, pos is 50 and t is
    // 0.25, or 0.75 when reversed.
    float pos = (axis ? local.y - r.y : local.x - r.x) - _offset;
    float t = Mathf::Clamp01(pos / size);
    SetNormalizedValue(Reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    _offset = 0;
    UIRect* handle = handleRect.Get();
    if (handle && handle->IsLaidOut() && handle->sceneObject().IsActiveInHierarchy() &&
        handle->ContainsScreenPoint(e.position)) {
        // Grabbing the handle keeps it under the finger instead of jumping its centre there.
        UIRect* area = ClickRect();
        if (area && area->IsLaidOut()) {
            Vector2 local = area->ScreenToLocal(e.position);
            LayoutRect h = handle->canvasRect();
            // The handle's centre goes through the same screen conversion as the pointer, so the
            // two can be subtracted in the area's units.
            Vector2 centre = area->ScreenToLocal(h.center() * handle->pixelScale());
            _offset = Axis() ? local.y - centre.y : local.x - centre.x;
        }
        return;
    }
    UpdateDrag(e.position);
}

void Slider::OnInitializePotentialDrag(const PointerEventData&) {}

void Slider::OnBeginDrag(const PointerEventData& e) {
    if (IsInteractable()) UpdateDrag(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) UpdateDrag(e.position);
}

} // namespace engine

ENGINE_REFLECT_ENUM(engine::SliderDirection);

ENGINE_REFLECT(engine::Slider) {
    using engine::Slider;
    type.Base<engine::Selectable>();
    type.Field("fillRect", &Slider::fillRect);
    type.Field("handleRect", &Slider::handleRect);
    type.Field("direction", &Slider::direction);
    type.Field("minValue", &Slider::minValue);
    type.Field("maxValue", &Slider::maxValue);
    type.Field("wholeNumbers", &Slider::wholeNumbers);
    type.Field("value", &Slider::value);
    type.Field("onValueChanged", &Slider::onValueChanged);
    type.Operation("SetValue", &Slider::SetValue);
    type.Operation("SetMinValue", &Slider::SetMinValue);
    type.Operation("SetMaxValue", &Slider::SetMaxValue);
    type.Operation("SetNormalizedValue", &Slider::SetNormalizedValue);
}
