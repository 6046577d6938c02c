/*
 * Switches a footballer between receiver and carrier as the ball changes owner. Creation disables
 * both controls and the hit detector, then subscribes to the ball's owner event. When this
 * footballer becomes the owner he gets the carrier's control; any other owner, null included,
 * leads him to the receiver's role, or to removal if he has already had the ball.
 */
#include "game/player/PlayerStatesManager.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "game/npc/NpcBallCatcher.h"
#include "game/player/ActiveComponentsBelow.h"
#include "game/player/Ball.h"
#include "game/player/BallHolder.h"
#include "game/player/PlayerCollisionDetector.h"
#include "game/player/PlayerMovement.h"

namespace Vantoro {

namespace {
// Found by its registered name: this needs nothing of the carrier control but its header.
PlayerMovement* FindPlayerMovement(const engine::SceneObject& o) {
    // The cast is unchecked, so this name must stay the one PlayerMovement is registered under.
    return static_cast<PlayerMovement*>(o.GetComponent("Vantoro::PlayerMovement"));
}
} // namespace

void PlayerStatesManager::OnCreate() {
    _playerMovement = FindPlayerMovement(sceneObject());
    _npcBallCatcher = GetComponent<NpcBallCatcher>();
    _playerCollisionDetector = GetComponent<PlayerCollisionDetector>();
    if (_playerMovement) _playerMovement->SetEnabled(false);
    if (_npcBallCatcher) _npcBallCatcher->SetEnabled(false);
    if (_playerCollisionDetector) _playerCollisionDetector->SetEnabled(false);

    _ballHolder = FirstActiveComponentBelow<BallHolder>(sceneObject());
    if (_npcBallCatcher) _npcBallCatcher->SetBallHolder(_ballHolder.Get());

    Ball::onBallChangeOwner.Add(this, &PlayerStatesManager::BallOwnerChanged);
}

void PlayerStatesManager::OnDestroy() {
    Ball::onBallChangeOwner.Remove(this, &PlayerStatesManager::BallOwnerChanged);
}

void PlayerStatesManager::BallOwnerChanged(engine::Transform* owner) {
    if (owner == &transform()) {
        MakePlayer();
        return;
    }
    // The flag is set only when the delayed call runs, so he becomes a receiver one second after
    // the change, and changes after that schedule nothing more.
    if (!_wasNpc) Invoke("MakeNpc", 1.0f);
    // A former carrier goes three seconds after losing the ball, which leaves time for his kick to
    // play out.
    if (_hasPossessedBall) engine::Destroy(&sceneObject(), 3.0f);
}

void PlayerStatesManager::MakeNpc() {
    if (_npcBallCatcher) _npcBallCatcher->SetEnabled(true);
    // The hit detector is left enabled; its own test for the Player tag makes it ignore contacts
    // once the tag below changes.
    if (_playerMovement) _playerMovement->SetEnabled(false);
    _wasNpc = true;
    sceneObject().SetTag("NPC");
}

void PlayerStatesManager::MakePlayer() {
    if (_playerMovement) _playerMovement->SetEnabled(true);
    if (_npcBallCatcher) _npcBallCatcher->SetEnabled(false);
    if (_playerCollisionDetector) _playerCollisionDetector->SetEnabled(true);
    _hasPossessedBall = true;
    sceneObject().SetTag("Player");
    ActivatePlayerObjects();
}

void PlayerStatesManager::ActivatePlayerObjects() {
    for (const auto& o : onBecomingPlayerActivatedObjects)
        if (o) o->SetActive(true);
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::PlayerStatesManager) {
    using Vantoro::PlayerStatesManager;
    type.Field("onBecomingPlayerActivatedObjects", &PlayerStatesManager::onBecomingPlayerActivatedObjects);
    type.Operation("MakeNpc", &PlayerStatesManager::MakeNpc);
    type.Operation("MakePlayer", &PlayerStatesManager::MakePlayer);
    type.Operation("ActivatePlayerObjects", &PlayerStatesManager::ActivatePlayerObjects);
}
