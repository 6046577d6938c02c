/*
 * Reports the group's fields as layout inputs, so a change to one of them can be noticed, and
 * exposes them for reflection.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/Reflect.h"
#include "engine/ui/UILayoutInputs.h"

namespace engine {

void CanvasGroup::AddLayoutInputs(UILayoutInputs& in) const {
    in.AddFloat(alpha);
    // One bit per flag keeps the combinations apart: the defaults true, true, false give 1 + 2 + 0
    // = 3.
    in.AddWord(uint32_t{interactable} | uint32_t{blocksRaycasts} << 1 | uint32_t{ignoreParentGroups} << 2);
}

} // namespace engine

ENGINE_REFLECT(engine::CanvasGroup) {
    using engine::CanvasGroup;
    type.Field("alpha", &CanvasGroup::alpha);
    type.Field("interactable", &CanvasGroup::interactable);
    type.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    type.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    type.Operation("SetAlpha", &CanvasGroup::SetAlpha);
}
