/*
 * Registers the horizontal group for reflection, adding no fields to its base.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/scene/Reflect.h"

ENGINE_REFLECT(engine::HorizontalLayoutGroup) {
    type.Base<engine::HorizontalOrVerticalLayoutGroup>();
}
