#pragma once

#include "engine/core/EnumNames.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <vector>

namespace Vantoro {

class GameManager;

/// Which group of interface panels a match shows. Match events become screen states; a goal or a
/// loss locks the screen until the start scene is reloaded.
class UIManager : public engine::Component {
public:
    ENGINE_MEMBER_ENUM(UIState, MainMenu = 0, GamePlay = 1, Win = 2, LoseOnBallWithoutOwner = 3,
                       LoseOnEnemy = 4, None = 5, FinalShoot = 6);

    static const char* UIStateName(UIState state);

    /// Button actions.
    void UIButtonVibration();
    void OnButtonClickSoundPlay();

    void OnLoseBallWithoutOwnerListener();
    void OnLoseEnemyListener();
    void OnPlayerGoalListener();
    void OnGameHasStarted();
    void OnPlayerInFinalShootAreaListener();
    void OnPlayerRevivedListener();

    /// One request for a screen state, run as a routine of its own. None and values outside the
    /// enumeration are argument errors (std::out_of_range naming "state"), raised after the state
    /// was stored.
    engine::Routine UIStateSetter(UIState state);
    void DisableAllPanels();

    UIState CurrentUIState() const { return _currentUIState; }
    bool PanelsLocked() const { return _lockPanels; }

    void OnStart() override;
    void OnDisable() override;

private:
    using Panels = std::vector<engine::Ref<engine::SceneObject>>;
    static void SetPanelsActive(const Panels& panels, bool active);
    void Request(UIState state);

    Panels _losePanels, _mainMenuPanels, _winPanels, _gameplayPanels, _finalShootPanels;
    UIState _currentUIState = UIState::MainMenu;
    bool _lockPanels = false;
    engine::Ref<GameManager> _listenedTo;
};

} // namespace Vantoro
