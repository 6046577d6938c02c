#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "game/match/TutorialState.h"

#include <string_view>
#include <vector>

namespace Vantoro {

class GameManager;

/// The tutorial level's three hint panels and the hint being taught. Trigger volumes along the
/// level ask for the hints; once the level has been won the tutorial is over for good (saved).
class TutorialManager : public engine::Component {
public:
    /// Integer in the save store: 1 once the tutorial level has been won.
    static constexpr std::string_view finishedSaveKey = "TutorialFinished";

    engine::Ref<engine::SceneObject> dodgeUIObject;
    engine::Ref<engine::SceneObject> passingUIObject;
    engine::Ref<engine::SceneObject> goalingUIObject;

    void SetTutorialState(TutorialState state);
    void ActivateUIElement(engine::SceneObject* ui);
    void DeactivateUIElement(engine::SceneObject* ui);
    void DeactivateAllUI();

    TutorialState CurrentTutorialState() const { return _currentTutorialState; }
    /// The hints still teach: the tutorial has not been won before.
    bool IsTutorialOn() const { return !_isFinished; }
    static bool IsTutorialFinished();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void Handle_OnPlayerHasGoaled();
    void Handle_OnGameOver();

    std::vector<engine::Ref<engine::SceneObject>> _uIs;
    TutorialState _currentTutorialState = TutorialState::None;
    bool _isFinished = false;
    engine::Ref<GameManager> _gameManager;
};

} // namespace Vantoro
