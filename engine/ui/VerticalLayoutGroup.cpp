/*
 * Registers the column layout for reflection, linked to its base type.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/scene/Reflect.h"

ENGINE_REFLECT(engine::VerticalLayoutGroup) {
    type.Base<engine::HorizontalOrVerticalLayoutGroup>();
}
