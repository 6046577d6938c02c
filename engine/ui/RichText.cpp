/*
 * Registers the label with reflection, taking Text as its base.
 */
#include "engine/ui/RichText.h"

#include "engine/scene/Reflect.h"

ENGINE_REFLECT(engine::RichText) {
    type.Base<engine::Text>();
}
