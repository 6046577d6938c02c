/*
 * Turns a level number into a scene name and runs a coroutine that loads that scene next to the
 * ones already loaded. When core scenes are in use, the core scene is loaded second, receives the
 * level's objects and becomes the active scene. An unknown number or a failed load ends in
 * Abandon, and SceneLoadedAsync is then not fired.
 */
#include "game/match/LevelSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneManager.h"

#include <nlohmann/json.hpp>

namespace Vantoro {

using engine::SceneManager;

// Fetched on first use, so LeagueSystem may ask for a level before this component's own OnCreate
// has run.
GameLevelListSettings* LevelSystem::Settings() {
    if (!_settings) _settings = GameLevelListSettings::Instance();
    return _settings;
}

void LevelSystem::OnCreate() {
    // The league may have chosen its country's core scene already when it was created first.
    if (_coreSceneName.empty()) _coreSceneName = Settings()->CoreSceneName();
}

void LevelSystem::LoadLevelAsync(int level) {
    CurrentLevel = level;
    // An unknown number is handled here, so that the exception does not escape into the caller's
    // creation step.
    try {
        _sceneToLoad = Settings()->GetLevelSceneName(level);
    } catch (const std::out_of_range&) {
        engine::Log::Errorf("Level {} is not in the level list", level);
        Abandon("level " + std::to_string(level));
        return;
    }
    StartRoutine(Cor_LoadAsyncLevels(_sceneToLoad, false));
}

void LevelSystem::LoadLevelAsync(const std::string& levelSceneName, bool unloadLoaderScene) {
    StartRoutine(Cor_LoadAsyncLevels(levelSceneName, unloadLoaderScene));
}

void LevelSystem::LoadScene(const std::string& sceneName) {
    SceneManager::LoadScene(sceneName);
}

void LevelSystem::Abandon(const std::string& sceneName) {
    engine::Log::Errorf("Level scene \"{}\" could not be loaded; back to the main menu", sceneName);
    if (loadingPanel) loadingPanel->SetActive(false);
}

// The name is taken by value because the coroutine goes on after the caller has returned; a
// reference could outlive its string.
engine::Routine LevelSystem::Cor_LoadAsyncLevels(std::string sceneName, bool unloadLoaderScene) {
    if (useLoadingPanel && loadingPanel) loadingPanel->SetActive(true);
    co_await engine::WaitForSeconds{0.3f};
    engine::Scene* loader = SceneManager::GetActiveScene();
    GameLevelListSettings* settings = Settings();
    if (settings->UseCoreScene() && loader && loader->name() == settings->CoreSceneName()) {
        auto unload = SceneManager::UnloadSceneAsync(settings->CoreSceneName());
        while (!unload->IsDone())
            co_await engine::NextFrame{};
        // The old pointer named the scene just unloaded, so the active scene is asked for again.
        loader = SceneManager::GetActiveScene();
    }
    auto load = SceneManager::LoadSceneAsync(sceneName, engine::LoadSceneMode::Additive);
    while (!load->IsDone())
        co_await engine::NextFrame{};
    if (!load->succeeded()) {
        Abandon(sceneName);
        co_return;
    }
    if (settings->UseCoreScene()) {
        auto core = SceneManager::LoadSceneAsync(_coreSceneName, engine::LoadSceneMode::Additive);
        while (!core->IsDone())
            co_await engine::NextFrame{};
        if (!core->succeeded()) {
            Abandon(_coreSceneName);
            co_return;
        }
        // Both scenes must have finished loading by now, one as the source and one as the target.
        SceneManager::MergeScenes(SceneManager::GetSceneByName(sceneName), core->scene());
        SceneManager::SetActiveScene(core->scene());
    }
    // The overload that takes a number passes false, so the scene it was called from stays loaded.
    if (unloadLoaderScene && loader && loader->IsLoaded()) {
        auto unload = SceneManager::UnloadSceneAsync(loader);
        while (!unload->IsDone())
            co_await engine::NextFrame{};
    }
    // The panel stays up for one more second, and listeners hear of the level only after it is
    // down.
    co_await engine::WaitForSeconds{1.0f};
    if (useLoadingPanel && loadingPanel) loadingPanel->SetActive(false);
    engine::Trace::Emit("SceneLoadedAsync", {{"scene", sceneName}, {"level", CurrentLevel}});
    SceneLoadedAsync.Invoke();
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::LevelSystem) {
    using Vantoro::LevelSystem;
    type.Field("useLoadingPanel", &LevelSystem::useLoadingPanel);
    type.Field("loadingPanel", &LevelSystem::loadingPanel);
    // The cast picks the int overload; the bare name would be ambiguous.
    type.Operation("LoadLevelAsync", static_cast<void (LevelSystem::*)(int)>(&LevelSystem::LoadLevelAsync));
}
