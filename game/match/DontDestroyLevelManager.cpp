/*
 * Registers the level index by name for the engine's reflection.
 */
#include "game/match/DontDestroyLevelManager.h"

#include "engine/scene/Reflect.h"

ENGINE_REFLECT(Vantoro::DontDestroyLevelManager) {
    type.Field("LevelIndex", &Vantoro::DontDestroyLevelManager::LevelIndex);
}
