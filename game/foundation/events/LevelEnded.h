#pragma once

#include "engine/core/EnumNames.h"

namespace CommonUI::Events {

/// A level ended, with its stars and what the flow should do next.
class LevelEnded {
public:
    ENGINE_MEMBER_ENUM(LevelEndedHint, NotSet = 0, WaitingForUserRespond = 1, PendingLoadNextLevel = 2,
                       PendingLoadPreviousLevel = 3);

    int stars = 0;
    int level = 0;
    LevelEndedHint status = LevelEndedHint::NotSet;
};

} // namespace CommonUI::Events
