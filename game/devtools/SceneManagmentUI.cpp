/*
 * Two operations, registered by name, that change the scene through SceneManager::LoadScene. Both
 * first make sure there is something to load; if not, they log an error and return, and the
 * current scene stays.
 */
#include "game/devtools/SceneManagmentUI.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

void SceneManagmentUI::RestartScene() {
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    if (!active) {
        engine::Log::Error("SceneManagmentUI: no active scene to restart");
        return;
    }
    // The name comes from the active scene itself, so there is no Exists check as in LoadScene.
    engine::SceneManager::LoadScene(active->name());
}

void SceneManagmentUI::LoadScene(std::string name) {
    // A single load of a missing scene would leave nothing behind; keep the current one instead.
    if (!engine::SceneManager::Exists(name)) {
        engine::Log::Errorf("SceneManagmentUI: there is no scene \"{}\"", name);
        return;
    }
    engine::SceneManager::LoadScene(name);
}

ENGINE_REFLECT(SceneManagmentUI) {
    type.Operation("RestartScene", &SceneManagmentUI::RestartScene);
    type.Operation("LoadScene", &SceneManagmentUI::LoadScene);
}
