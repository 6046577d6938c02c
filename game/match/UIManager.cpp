/*
 * Translates match events into screen states and shows the panels that belong to each. OnStart
 * gathers the panels by tag, subscribes to the GameManager and requests the main menu. Each
 * listener goes through Request, which starts UIStateSetter as its own routine, so the delayed win
 * and lose screens do not block the event's sender. All routines share _currentUIState and
 * _lockPanels: the first filters repeated requests, the second makes an ending final for this
 * object.
 */
#include "game/match/UIManager.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "game/foundation/Vibrator.h"
#include "game/match/GameManager.h"
#include "game/presentation/SoundManager.h"

#include <stdexcept>

namespace Vantoro {

const char* UIManager::UIStateName(UIState state) {
    std::string_view name = engine::EnumName(state);
    // An empty name means the value has no entry in the enumeration.
    return name.empty() ? "Unknown" : name.data();
}

void UIManager::UIButtonVibration() {
    CommonUI::Vibrator::Vibrate(CommonUI::Vibrator::VibrationLength::VeryShort);
}

void UIManager::OnButtonClickSoundPlay() {
    if (auto* sound = SoundManager::Instance()) sound->PlayAudio(AudioLabel::ButtonClick);
}

void UIManager::OnStart() {
    auto collect = [](Panels& list, const char* tag) {
        // Cleared first so that a repeated OnStart does not list the same panels twice.
        list.clear();
        for (engine::SceneObject* o : engine::World::Get().FindObjectsWithTag(tag))
            list.emplace_back(o);
    };
    collect(_losePanels, "LosePanel");
    collect(_mainMenuPanels, "MainMenuPanel");
    collect(_winPanels, "WinPanel");
    collect(_gameplayPanels, "GameplayPanel");
    collect(_finalShootPanels, "FinalShootPanel");

    if (GameManager* gm = GameManager::Instance()) {
        gm->onBallHasNoOwnerForTooLong.Add(this, &UIManager::OnLoseBallWithoutOwnerListener);
        // An enemy, an obstacle and a ball out of the play zone share one listener and so end in
        // the same LoseOnEnemy screen.
        gm->onPlayerHitAnEnemy.Add(this, &UIManager::OnLoseEnemyListener);
        gm->onPlayerHitAnObstacle.Add(this, &UIManager::OnLoseEnemyListener);
        gm->onBallOutOfPlayZone.Add(this, &UIManager::OnLoseEnemyListener);
        gm->onPlayerHasGoaled.Add(this, &UIManager::OnPlayerGoalListener);
        gm->onGameHasStarted.Add(this, &UIManager::OnGameHasStarted);
        gm->onPlayerInFinalShootArea.Add(this, &UIManager::OnPlayerInFinalShootAreaListener);
        gm->onPlayerRevived.Add(this, &UIManager::OnPlayerRevivedListener);
        // Remembered so that OnDisable unsubscribes from this very object, even if Instance()
        // returns another by then.
        _listenedTo = gm;
    } else {
        engine::Log::Warning("UIManager: no match controller to follow; the screens stay on the main menu");
    }

    DisableAllPanels();
    // The member starts as MainMenu, so without this reset the request below would count as a
    // repeat and be dropped, leaving every panel hidden.
    _currentUIState = UIState::None;
    Request(UIState::MainMenu);
}

void UIManager::OnDisable() {
    GameManager* gm = _listenedTo.Get();
    if (!gm) return;
    // Each event needs its own removal, even where several share a listener, and the list has to
    // mirror the one in OnStart.
    gm->onBallHasNoOwnerForTooLong.Remove(this, &UIManager::OnLoseBallWithoutOwnerListener);
    gm->onPlayerHitAnEnemy.Remove(this, &UIManager::OnLoseEnemyListener);
    gm->onPlayerHitAnObstacle.Remove(this, &UIManager::OnLoseEnemyListener);
    gm->onBallOutOfPlayZone.Remove(this, &UIManager::OnLoseEnemyListener);
    gm->onPlayerHasGoaled.Remove(this, &UIManager::OnPlayerGoalListener);
    gm->onGameHasStarted.Remove(this, &UIManager::OnGameHasStarted);
    gm->onPlayerInFinalShootArea.Remove(this, &UIManager::OnPlayerInFinalShootAreaListener);
    gm->onPlayerRevived.Remove(this, &UIManager::OnPlayerRevivedListener);
    // Emptied so that a second OnDisable returns early.
    _listenedTo.Reset();
}

void UIManager::OnLoseBallWithoutOwnerListener() {
    Request(UIState::LoseOnBallWithoutOwner);
}
void UIManager::OnLoseEnemyListener() {
    Request(UIState::LoseOnEnemy);
}
void UIManager::OnPlayerGoalListener() {
    Request(UIState::Win);
}
void UIManager::OnGameHasStarted() {
    Request(UIState::GamePlay);
}
void UIManager::OnPlayerInFinalShootAreaListener() {
    Request(UIState::FinalShoot);
}
void UIManager::OnPlayerRevivedListener() {
    Request(UIState::GamePlay);
}

void UIManager::Request(UIState state) {
    StartRoutine(UIStateSetter(state));
}

void UIManager::SetPanelsActive(const Panels& panels, bool active) {
    // References that no longer point to an object are skipped.
    for (const auto& panel : panels)
        if (panel) panel->SetActive(active);
}

void UIManager::DisableAllPanels() {
    SetPanelsActive(_losePanels, false);
    SetPanelsActive(_mainMenuPanels, false);
    SetPanelsActive(_winPanels, false);
    SetPanelsActive(_gameplayPanels, false);
    SetPanelsActive(_finalShootPanels, false);
}

engine::Routine UIManager::UIStateSetter(UIState state) {
    // A request is dropped, not queued: after a goal has locked the panels, hitting an enemy
    // neither changes the state nor shows a lose panel.
    if (state == _currentUIState || _lockPanels) co_return;
    // Stored before any wait, so CurrentUIState() already reports Win during the second in which
    // no panel is shown yet.
    _currentUIState = state;
    engine::Log::Infof("<color=orange> Game State::{}</color>", UIStateName(state));
    switch (state) {
    case UIState::MainMenu:
        DisableAllPanels();
        SetPanelsActive(_mainMenuPanels, true);
        break;
    case UIState::GamePlay:
        DisableAllPanels();
        SetPanelsActive(_gameplayPanels, true);
        break;
    case UIState::FinalShoot:
        DisableAllPanels();
        SetPanelsActive(_finalShootPanels, true);
        break;
    case UIState::Win:
        DisableAllPanels();
        // Locked before the wait, so every request meanwhile is dropped.
        _lockPanels = true;
        co_await engine::WaitForSeconds{1.0f};
        SetPanelsActive(_winPanels, true);
        break;
    case UIState::LoseOnEnemy:
        DisableAllPanels();
        _lockPanels = true;
        // The lose panels follow two seconds after the hit; the lock set above keeps other
        // requests from putting up a screen in between.
        co_await engine::WaitForSeconds{2.0f};
        SetPanelsActive(_losePanels, true);
        break;
    case UIState::LoseOnBallWithoutOwner:
        DisableAllPanels();
        // No wait here, so the lose panels appear in the same step as the lock.
        _lockPanels = true;
        SetPanelsActive(_losePanels, true);
        break;
    default:
        throw std::out_of_range("state");
    }
}

} // namespace Vantoro

ENGINE_REFLECT_ENUM(Vantoro::UIManager::UIState);

ENGINE_REFLECT(Vantoro::UIManager) {
    using Vantoro::UIManager;
    type.Operation("UIButtonVibration", &UIManager::UIButtonVibration);
    type.Operation("OnButtonClickSoundPlay", &UIManager::OnButtonClickSoundPlay);
    type.Operation("DisableAllPanels", &UIManager::DisableAllPanels);
    type.Operation("UIStateSetter", &UIManager::UIStateSetter);
}
