#pragma once

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "game/match/GameLevelListSettings.h"

#include <string>

namespace Vantoro {

/// Loads a level scene additively behind an optional loading panel, merges it into its country's
/// core scene and announces the end through SceneLoadedAsync.
class LevelSystem : public engine::Component {
public:
    static inline engine::Event<> SceneLoadedAsync;

    int CurrentLevel = 0;
    bool useLoadingPanel = false;
    engine::Ref<engine::SceneObject> loadingPanel;

    GameLevelListSettings* Settings();
    const std::string& CoreSceneName() const { return _coreSceneName; }
    void SetCoreSceneName(std::string name) { _coreSceneName = std::move(name); }
    const std::string& LevelSceneName() const { return _sceneToLoad; }

    void LoadLevelAsync(int level);
    void LoadLevelAsync(const std::string& levelSceneName, bool unloadLoaderScene);
    engine::Routine Cor_LoadAsyncLevels(std::string sceneName, bool unloadLoaderScene);

    /// Loads the scene alone, replacing every loaded scene.
    static void LoadScene(const std::string& sceneName);
    static void Restart() { LoadScene("First Scene"); }
    static void ReloadFirstScene() { LoadScene("First Scene"); }

    void OnCreate() override;

private:
    /// A scene that cannot load: say which, take the panel down, stay on the menu.
    void Abandon(const std::string& sceneName);

    GameLevelListSettings* _settings = nullptr;
    std::string _coreSceneName;
    std::string _sceneToLoad;
};

} // namespace Vantoro
