#pragma once

#include "engine/core/EnumNames.h"

namespace Vantoro {

/// The match condition passed to GameManager::GameConditionHandler.
ENGINE_ENUM(GameStates, NotStarted = 0, OnGoing = 1, BallOutOfPlayZone = 2, PlayerHitEnemy = 3,
            PlayerHitObstacle = 4, BallWithoutAnOwner = 5, Over = 6);

const char* GameStatesName(GameStates state);

} // namespace Vantoro
