#include "engine/ui/CanvasGroup.h"

#include "engine/scene/Reflect.h"

ENGINE_REFLECT(engine::CanvasGroup) {
    using engine::CanvasGroup;
    type.Field("alpha", &CanvasGroup::alpha);
    type.Field("interactable", &CanvasGroup::interactable);
    type.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    type.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    type.Operation("SetAlpha", &CanvasGroup::SetAlpha);
}
