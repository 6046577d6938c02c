#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "game/match/DontDestroyLevelManager.h"

#include <vector>

namespace Vantoro {

/// The older single-scene level switcher: every level is an object of one scene; one is shown, a
/// random one or the one the surviving DontDestroyLevelManager names.
class LevelManager : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> levels;
    bool loadRandom = true;

    int CurrentLevelIndex() const { return _currentLevelIndex; }

    /// Next level object (back to the first after the last), then the scene again.
    void LoadNextLevel();
    /// The active scene again, by name.
    void ReloadScene();

    void OnStart() override;

private:
    /// The index holder that survives loads: the one in the persistent scene before a newly loaded copy.
    static DontDestroyLevelManager* FindIndexHolder();

    int _currentLevelIndex = -1;
    /// Level objects as authored, before the shown one left the list.
    int _levelCount = 0;
    engine::Ref<DontDestroyLevelManager> _dontDestroyLevelManager;
};

} // namespace Vantoro
