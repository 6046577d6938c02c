/*
 * Registers the event's level field with the engine's reflection.
 */
#include "game/foundation/events/LevelItemClicked.h"

#include "engine/scene/Reflect.h"

ENGINE_REFLECT(CommonUI::Events::LevelItemClicked) {
    type.Field("level", &CommonUI::Events::LevelItemClicked::level);
}
