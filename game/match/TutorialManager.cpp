/*
 * Shows the tutorial's hint panels on request and remembers for good that the level was won.
 * OnCreate reads the saved flag and hides the panels, and OnStart subscribes to the match events
 * only while the tutorial is unfinished. After that, SetTutorialState drives the panels, a goal
 * saves the flag and ends the teaching, and a lost game just hides the panels. Once _isFinished is
 * set, every state request is ignored.
 */
#include "game/match/TutorialManager.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/scene/Reflect.h"
#include "game/foundation/SaveSystem.h"
#include "game/match/GameManager.h"
#include "game/presentation/SlowMo.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace Vantoro {

const char* TutorialStateName(TutorialState state) {
    const std::string_view name = engine::EnumName(state);
    return name.empty() ? "?" : name.data();
}

bool TutorialManager::IsTutorialFinished() {
    return CommonUI::SaveSystem::GetInt(finishedSaveKey) != 0;
}

void TutorialManager::OnCreate() {
    // Filled before DeactivateAllUI runs, since that walks this list; a panel missing here would
    // never be hidden by it.
    _uIs = {dodgeUIObject, passingUIObject, goalingUIObject};
    _isFinished = IsTutorialFinished();
    // The panels are authored visible so they can be laid out; a run starts without a hint.
    DeactivateAllUI();
}

void TutorialManager::OnStart() {
    // A finished tutorial subscribes to nothing, so _gameManager stays empty and OnDestroy has
    // nothing to undo.
    if (_isFinished) return;
    if (auto* gm = GameManager::Instance()) {
        // Kept so that OnDestroy unsubscribes from the same object that was subscribed to.
        _gameManager = gm;
        gm->onPlayerHasGoaled.Add(this, &TutorialManager::Handle_OnPlayerHasGoaled);
        gm->onGameOver.Add(this, &TutorialManager::Handle_OnGameOver);
    } else {
        engine::Log::Warning("TutorialManager: no match controller; the tutorial is not saved when won");
    }
}

void TutorialManager::OnDestroy() {
    if (auto* gm = _gameManager.Get()) {
        gm->onPlayerHasGoaled.RemoveAll(this);
        gm->onGameOver.RemoveAll(this);
    }
}

void TutorialManager::SetTutorialState(TutorialState state) {
    // After the first win the level plays as any other: the volumes ask, nothing is shown.
    if (_isFinished || state == _currentTutorialState) return;
    // Stored before the switch, so a value outside the enumeration throws with the state already
    // changed.
    _currentTutorialState = state;
    engine::Trace::Emit("tutorial", {{"state", TutorialStateName(state)}});
    switch (state) {
    case TutorialState::None:
        // None is the one state that hides panels; a hint state turns its own panel on and leaves
        // the others as they are.
        DeactivateAllUI();
        break;
    case TutorialState::Dodge:
        ActivateUIElement(dodgeUIObject.Get());
        break;
    case TutorialState::Pass:
        ActivateUIElement(passingUIObject.Get());
        if (auto* slowMo = SlowMo::Instance()) slowMo->DoInfiniteSlowMoShoot();
        break;
    case TutorialState::Goaling:
        ActivateUIElement(goalingUIObject.Get());
        if (auto* slowMo = SlowMo::Instance()) slowMo->DoInfiniteSlowMoShoot();
        break;
    default:
        throw std::out_of_range("state");
    }
}

void TutorialManager::ActivateUIElement(engine::SceneObject* ui) {
    if (ui) ui->SetActive(true);
}

void TutorialManager::DeactivateUIElement(engine::SceneObject* ui) {
    if (ui) ui->SetActive(false);
}

void TutorialManager::DeactivateAllUI() {
    for (const auto& ui : _uIs)
        DeactivateUIElement(ui.Get());
}

void TutorialManager::Handle_OnPlayerHasGoaled() {
    CommonUI::SaveSystem::SetInt(finishedSaveKey, 1);
    // Reset directly, because SetTutorialState would also emit a trace entry.
    _currentTutorialState = TutorialState::None;
    DeactivateAllUI();
    _isFinished = true;
}

void TutorialManager::Handle_OnGameOver() {
    // A lost run shows its lose screen alone; the retry teaches again from the start.
    DeactivateAllUI();
}

} // namespace Vantoro

ENGINE_REFLECT_ENUM(Vantoro::TutorialState);

ENGINE_REFLECT(Vantoro::TutorialManager) {
    using Vantoro::TutorialManager;
    type.Field("dodgeUIObject", &TutorialManager::dodgeUIObject);
    type.Field("passingUIObject", &TutorialManager::passingUIObject);
    type.Field("goalingUIObject", &TutorialManager::goalingUIObject);
    type.Operation("ActivateUIElement", &TutorialManager::ActivateUIElement);
    type.Operation("DeactivateUIElement", &TutorialManager::DeactivateUIElement);
    type.Operation("DeactivateAllUI", &TutorialManager::DeactivateAllUI);
}
