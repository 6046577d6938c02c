/*
 * Makes the event's level field known to the engine's reflection.
 */
#include "game/foundation/events/LevelStarted.h"

#include "engine/scene/Reflect.h"

ENGINE_REFLECT(CommonUI::Events::LevelStarted) {
    type.Field("level", &CommonUI::Events::LevelStarted::level);
}
