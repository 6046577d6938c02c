/*
 * Activates one object out of a list of levels when the scene starts, and moves on by reloading
 * the whole scene. The choice travels through the LevelIndex of a DontDestroyLevelManager:
 * LoadNextLevel writes it before the reload, and OnStart of the reloaded scene reads it. In random
 * mode OnStart ignores that index and destroys the levels it did not pick.
 */
#include "game/match/LevelManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

namespace Vantoro {

DontDestroyLevelManager* LevelManager::FindIndexHolder() {
    // Right after a reload the scene's own copy still exists until its DontDestroy removes it.
    DontDestroyLevelManager* first = nullptr;
    // A holder in the persistent scene ends the search at once. Otherwise the first one found
    // serves, and null comes back when there is none.
    for (DontDestroyLevelManager* holder : engine::FindObjectsOfType<DontDestroyLevelManager>(true)) {
        if (holder->sceneObject().scene() == engine::SceneManager::PersistentScene()) return holder;
        if (!first) first = holder;
    }
    return first;
}

void LevelManager::OnStart() {
    _dontDestroyLevelManager = FindIndexHolder();
    _levelCount = static_cast<int>(levels.size());
    // The code below dereferences and erases an element, so it needs at least one level.
    ENGINE_REQUIRE(!levels.empty(), Warning, "LevelManager: no level objects to show");
    if (loadRandom) {
        _currentLevelIndex = engine::Random::Range(0, _levelCount);
    } else if (!_dontDestroyLevelManager) {
        engine::Log::Error(
            "LevelManager: no DontDestroyLevelManager in the loaded scenes; the first level is shown");
        _currentLevelIndex = 0;
    } else {
        _currentLevelIndex = _dontDestroyLevelManager->LevelIndex;
        if (_currentLevelIndex < 0 || _currentLevelIndex >= _levelCount) {
            engine::Log::Warningf("LevelManager: level index {} is outside the {} levels; the first is shown",
                                  _currentLevelIndex, _levelCount);
            _currentLevelIndex = 0;
            // The stored index is mended too, so the next step continues from the level shown:
            // with 5 levels, a stored 7 shows 0 and is followed by 1.
            _dontDestroyLevelManager->LevelIndex = 0;
        }
    }
    const auto shown = levels.begin() + _currentLevelIndex;
    if (*shown) (*shown)->SetActive(true);
    // Taken out of the list so that the loop below destroys only the others. The iterator is
    // invalid from here on.
    levels.erase(shown);
    if (!loadRandom) return;
    for (const auto& level : levels)
        if (level) engine::Destroy(level.Get());
    levels.clear();
}

void LevelManager::LoadNextLevel() {
    if (!_dontDestroyLevelManager) _dontDestroyLevelManager = FindIndexHolder();
    if (!_dontDestroyLevelManager) {
        engine::Log::Error(
            "LevelManager: no DontDestroyLevelManager to keep the level index; the scene reloads");
    } else {
        // Wrapped at the authored count, so the last level object is reached too.
        int next = _dontDestroyLevelManager->LevelIndex + 1;
        // With 5 levels, 4 + 1 = 5 goes back to 0.
        if (next >= _levelCount) next = 0;
        _dontDestroyLevelManager->LevelIndex = next;
    }
    ReloadScene();
}

void LevelManager::ReloadScene() {
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    ENGINE_REQUIRE(active, Error, "LevelManager: no active scene to reload");
    engine::SceneManager::LoadScene(active->name());
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::LevelManager) {
    using Vantoro::LevelManager;
    type.Field("levels", &LevelManager::levels);
    type.Field("loadRandom", &LevelManager::loadRandom);
    type.Operation("LoadNextLevel", &LevelManager::LoadNextLevel);
    type.Operation("ReloadScene", &LevelManager::ReloadScene);
}
