#include "game/foundation/events/LevelEnded.h"

#include "engine/scene/Reflect.h"

ENGINE_REFLECT(CommonUI::Events::LevelEnded::LevelEndedHint) {
    using Hint = CommonUI::Events::LevelEnded::LevelEndedHint;
    type.Value("NotSet", Hint::NotSet);
    type.Value("WaitingForUserRespond", Hint::WaitingForUserRespond);
    type.Value("PendingLoadNextLevel", Hint::PendingLoadNextLevel);
    type.Value("PendingLoadPreviousLevel", Hint::PendingLoadPreviousLevel);
}

ENGINE_REFLECT(CommonUI::Events::LevelEnded) {
    using CommonUI::Events::LevelEnded;
    type.Field("stars", &LevelEnded::stars);
    type.Field("level", &LevelEnded::level);
    type.Field("status", &LevelEnded::status);
}
