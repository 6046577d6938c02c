/*
 * Holds the state of one match and announces its changes: callers report what happened, and the
 * methods set flags, play effects and fire the matching event. Losses enter through
 * GameConditionHandler, which fires the specific event and then calls itself with Over, while a
 * goal goes through PlayerGoaled. Both ways set isGameOver, after which GameConditionHandler
 * ignores further reports. The code also keeps named objects alive across scene loads through
 * DontDestroy.
 */
#include "game/match/GameManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/foundation/Vibrator.h"
#include "game/presentation/CameraShake4CM.h"
#include "game/presentation/SoundManager.h"

#include <stdexcept>

namespace Vantoro {

const char* GameStatesName(GameStates state) {
    std::string_view name = engine::EnumName(state);
    // The pointer is handed out as a C string, so the view must end in a null character and its
    // text must outlive the call.
    return name.empty() ? "Unknown" : name.data();
}

namespace {
// Without a sound manager the request is dropped, so the match logic does not depend on one; the
// two helpers below work the same way.
void PlaySound(AudioLabel label) {
    if (auto* s = SoundManager::Instance()) s->PlayAudio(label);
}
void PlayAmbience(AudioLabel label) {
    if (auto* a = AmbienceManager::Instance()) a->PlayAudio(label);
}
void Shake() {
    if (auto* c = CameraShake4CM::Instance()) c->ShakeCamera();
}
} // namespace

void GameManager::OnCreate() {
    // A controller whose object went with its scene counts as absent.
    if (_instance && _instance.Get() != this && !_instance->IsDestroying()) {
        engine::Destroy(this);
        return;
    }
    _instance = this;
    // Looked up once, on this same object: a GameStarter added later is not noticed, and
    // GameHasStarted would stay false.
    _gameStarter = GetComponent<GameStarter>();
    _winLoseGameStatesHandler = GetComponent<WinLoseGameStatesHandler>();
}

void GameManager::StartGame() {
    // Later calls do nothing unless SetGameHasStarted(false) clears the flag.
    if (_gameHasStarted) return;
    onGameHasStarted.Invoke();
    _gameHasStarted = true;
    PlaySound(AudioLabel::Whistle);
}

void GameManager::LockPlayerMovement(bool isLocked) {
    onIsPlayerMovementLock.Invoke(isLocked);
}
void GameManager::LockPlayerShoot(bool isLocked) {
    onIsPlayerShootLocked.Invoke(isLocked);
}
void GameManager::BallShot() {
    onBallShot.Invoke();
}

void GameManager::PlayerIsInFinalShootArea() {
    IsPlayerIsInFinalShootArea = true;
    onPlayerInFinalShootArea.Invoke();
}

void GameManager::FinalShot() {
    onPlayerHasShotTheFinalShot.Invoke();
}

void GameManager::PlayerGoaled() {
    // Set before the goal event goes out, so a loss reported by one of its listeners is dropped by
    // GameConditionHandler.
    isGameOver = true;
    engine::Log::Info("<color=lime> Game State::  Player Goaled</color>");
    CommonUI::Vibrator::Vibrate(CommonUI::Vibrator::VibrationLength::Short);
    PlayAmbience(AudioLabel::Win);
    // The crowd goes up with the goal: one of its three cheers.
    PlaySound(static_cast<AudioLabel>(static_cast<int>(AudioLabel::Cheer1) + engine::Random::Range(0, 3)));
    onPlayerHasGoaled.Invoke();
}

void GameManager::PlayerRevived(int coins) {
    MatchCoinAmount = coins;
    onPlayerRevived.Invoke();
}

// A losing state takes two passes. PlayerHitEnemy, for example, plays its effects and fires
// onPlayerHitAnEnemy, then re-enters with Over, which sets isGameOver and fires onGameOver.
void GameManager::GameConditionHandler(GameStates state) {
    // The first outcome stands, be it a goal or a loss. This also comes before the switch, so an
    // invalid state throws only while the match is undecided.
    if (isGameOver) return;
    engine::Event<>* callback = nullptr;
    switch (state) {
    case GameStates::BallOutOfPlayZone:
        engine::Log::Info(GameStatesName(state));
        PlayAmbience(AudioLabel::Lose);
        callback = &onBallOutOfPlayZone;
        break;
    case GameStates::PlayerHitEnemy:
    case GameStates::PlayerHitObstacle:
        engine::Log::Info(GameStatesName(state));
        PlayAmbience(AudioLabel::Lose);
        PlaySound(AudioLabel::OnHit);
        CommonUI::Vibrator::Vibrate(CommonUI::Vibrator::VibrationLength::Medium);
        Shake();
        // The two kinds of hit share their effects and differ only in the event.
        callback = state == GameStates::PlayerHitEnemy ? &onPlayerHitAnEnemy : &onPlayerHitAnObstacle;
        break;
    case GameStates::BallWithoutAnOwner:
        engine::Log::Info(GameStatesName(state));
        PlayAmbience(AudioLabel::Lose);
        callback = &onBallHasNoOwnerForTooLong;
        break;
    case GameStates::Over:
        engine::Log::Info(GameStatesName(state));
        isGameOver = true;
        onGameOver.Invoke();
        // Over leaves here because it has no callback: going on would call through a null pointer.
        return;
    default:
        throw std::out_of_range("state");
    }
    // The specific event goes out first, while isGameOver is still false; the Over pass then sets
    // it.
    callback->Invoke();
    GameConditionHandler(GameStates::Over);
}

bool GameManager::MouseOverride() const {
    return engine::Input::IsPointerOverInterface() || _isInMenu;
}

void DontDestroy::OnStart() {
    // Copies are recognised by object name alone, so unrelated objects that share a name count as
    // copies too. The kept object has already been through this search when a later copy arrives,
    // so it is the newcomer that finds a namesake.
    for (DontDestroy* other : engine::FindObjectsOfType<DontDestroy>())
        if (other != this && other->sceneObject().name() == sceneObject().name())
            engine::Destroy(&sceneObject());
    engine::DontDestroyOnLoad(&sceneObject());
}

} // namespace Vantoro

ENGINE_REFLECT_ENUM(Vantoro::GameStates);

ENGINE_REFLECT(Vantoro::GameManager) {
    using Vantoro::GameManager;
    // The only data member registered; the flags, counters and events of the run are left out.
    type.Field("ballConstraint", &GameManager::ballConstraint);
    type.Operation("StartGame", &GameManager::StartGame);
    type.Operation("LockPlayerMovement", &GameManager::LockPlayerMovement);
    type.Operation("LockPlayerShoot", &GameManager::LockPlayerShoot);
    type.Operation("BallShot", &GameManager::BallShot);
    type.Operation("PlayerIsInFinalShootArea", &GameManager::PlayerIsInFinalShootArea);
    type.Operation("FinalShot", &GameManager::FinalShot);
    type.Operation("PlayerGoaled", &GameManager::PlayerGoaled);
    type.Operation("PlayerRevived", &GameManager::PlayerRevived);
    type.Operation("SetPlayerIsInMenu", &GameManager::SetPlayerIsInMenu);
    type.Operation("SetPlayerIsOutOfMenu", &GameManager::SetPlayerIsOutOfMenu);
}
ENGINE_REFLECT(Vantoro::GameStarter) {
    type.Operation("StartGame", &Vantoro::GameStarter::StartGame);
}
// Registered with no members: the type is known to reflection but exposes nothing.
ENGINE_REFLECT(Vantoro::WinLoseGameStatesHandler) {}
ENGINE_REFLECT(Vantoro::DontDestroy) {}
