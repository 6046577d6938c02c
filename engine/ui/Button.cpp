#include "engine/ui/Button.h"

#include "engine/scene/Reflect.h"

namespace engine {

void Button::Click() {
    if (!IsInteractable()) return;
    Ref<Button> self(this);
    onClick.Invoke();
    if (self) clicked.Invoke(); // a scene call may have destroyed the button
}

void Button::OnPointerClick(const PointerEventData&) {
    Click();
}

} // namespace engine

ENGINE_REFLECT(engine::Button) {
    using engine::Button;
    type.Base<engine::Selectable>();
    type.Field("onClick", &Button::onClick);
    type.Operation("Click", &Button::Click);
}
