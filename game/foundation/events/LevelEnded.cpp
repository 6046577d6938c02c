/*
 * Registers the event's fields with the engine's reflection, along with the nested enum that
 * status uses.
 */
#include "game/foundation/events/LevelEnded.h"

#include "engine/scene/Reflect.h"

ENGINE_REFLECT_ENUM(CommonUI::Events::LevelEnded::LevelEndedHint);

ENGINE_REFLECT(CommonUI::Events::LevelEnded) {
    using CommonUI::Events::LevelEnded;
    type.Field("stars", &LevelEnded::stars);
    type.Field("level", &LevelEnded::level);
    type.Field("status", &LevelEnded::status);
}
