/*
 * Carries a lost run across the reload of its level. While the ball is played, its changes of
 * owner tell which object to follow; game over then stores that object's position and the coins in
 * static fields, which the reload leaves alone. When a scene has loaded and a revive was
 * requested, RevivePlayer() clears the surroundings, moves the player to the stored place and
 * hands the coins back to the match controller.
 */
#include "game/services/Reviver.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "game/match/GameManager.h"
#include "game/match/LeagueSystem.h"
#include "game/match/LevelSystem.h"
#include "game/player/Ball.h"

#include <nlohmann/json.hpp>

namespace Vantoro {

using engine::Vector3;

void Reviver::ResetStatics() {
    _reviveOnLoad = false;
    _revivePosition = Vector3{};
    collectedCoins = 0;
}

void Reviver::OnStart() {
    _gameManager = GameManager::Instance();
    if (_gameManager) _gameManager->onGameOver.Add(this, &Reviver::Handle_OnGameOver);
    // This event and the next two are static and outlive the component, so each needs its removal
    // in OnDestroy(); a handler left behind would be called on a destroyed object.
    Ball::onBallChangeOwner.Add(this, &Reviver::Handle_OnBallChangeOwner);
    LeagueSystem::LevelEnded.Add(this, &Reviver::Handle_LevelEnded);
    LevelSystem::SceneLoadedAsync.Add(this, &Reviver::Handle_SceneLoadedAsync);
}

void Reviver::OnDestroy() {
    if (_gameManager) _gameManager->onGameOver.Remove(this, &Reviver::Handle_OnGameOver);
    Ball::onBallChangeOwner.Remove(this, &Reviver::Handle_OnBallChangeOwner);
    LeagueSystem::LevelEnded.Remove(this, &Reviver::Handle_LevelEnded);
    LevelSystem::SceneLoadedAsync.Remove(this, &Reviver::Handle_SceneLoadedAsync);
}

void Reviver::Handle_OnBallChangeOwner(engine::Transform* owner) {
    // A ball without an owner changes nothing: the last one to hold it is still the one to follow.
    if (!owner) return;
    engine::SceneObject& o = owner->sceneObject();
    // A player or ally is kept as an object, because it goes on moving and its position matters
    // only at game over. For a shot ball the position is taken at once.
    if (o.CompareTag(playerTag) || o.CompareTag(allyTag))
        _playerObj = &o;
    else if (o.CompareTag(shotballTag))
        _revivePosition = owner->position();
}

void Reviver::Handle_OnGameOver() {
    // Copied into a static field because the match controller's own count belongs to the run that
    // is ending.
    if (_gameManager) collectedCoins = _gameManager->MatchCoinAmount;
    if (_playerObj) _revivePosition = _playerObj->transform().position();
}

void Reviver::Handle_LevelEnded() {
    // The place belongs to the level that has just ended and must not carry over into the next
    // one.
    _revivePosition = Vector3{};
}

void Reviver::Handle_SceneLoadedAsync() {
    if (!_reviveOnLoad) return;
    RevivePlayer();
    // The request is used up by one revive, so the next ordinary load starts the level as usual.
    _reviveOnLoad = false;
}

void Reviver::RevivePlayer() {
    // Steps back along z, the direction of play: a run lost at z 50 resumes at 47 with the default
    // of 3.
    _revivePosition.z -= posteriorAmount;
    const Vector3 at = _revivePosition;
    int obstacles = 0, allies = 0, enemies = 0;
    // Triggers are asked for explicitly, so obstacles whose collider is only a trigger are found
    // as well.
    for (engine::Collider* c :
         engine::Physics::OverlapSphere(at, ObstacleClearDistance, engine::Physics::AllLayers,
                                        engine::QueryTriggerInteraction::Collide)) {
        engine::SceneObject& o = c->sceneObject();
        // An object with several colliders can turn up more than once; after the first time it is
        // inactive and is not counted again.
        if (!o.CompareTag(obstacleTag) || !o.IsActiveSelf()) continue;
        o.SetActive(false);
        ++obstacles;
    }
    // Allies and enemies are compared by z alone, with no limit to the side or behind. Resuming at
    // 47 with the default distances removes allies below 52 and enemies below 87, so the wide gap
    // is the one to the enemies.
    for (engine::SceneObject* o : engine::World::Get().FindObjectsWithTag(allyTag))
        if (o->transform().position().z < at.z + npcClearDistance) o->SetActive(false), ++allies;
    for (engine::SceneObject* o : engine::World::Get().FindObjectsWithTag(enemyTag))
        if (o->transform().position().z < at.z + EnemyClearDistance) o->SetActive(false), ++enemies;
    if (at != Vector3{}) {
        if (engine::SceneObject* player = engine::World::Get().FindWithTag(playerTag))
            player->transform().SetPosition(at);
        else
            engine::Log::Warningf("Reviver: no object tagged \"{}\" to put back on the pitch", playerTag);
        _revivePosition = Vector3{};
    }
    engine::Trace::Emit("revive", {{"x", at.x},
                                   {"z", at.z},
                                   {"coins", collectedCoins},
                                   {"obstacles", obstacles},
                                   {"allies", allies},
                                   {"enemies", enemies}});
    // Comes last, when the pitch is cleared and the player is in place, so whatever reacts to the
    // revive finds the scene ready.
    if (auto* gm = GameManager::Instance()) gm->PlayerRevived(collectedCoins);
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::Reviver) {
    using Vantoro::Reviver;
    type.Field("ObstacleClearDistance", &Reviver::ObstacleClearDistance);
    type.Field("npcClearDistance", &Reviver::npcClearDistance);
    type.Field("EnemyClearDistance", &Reviver::EnemyClearDistance);
    type.Field("posteriorAmount", &Reviver::posteriorAmount);
    type.Field("playerTag", &Reviver::playerTag);
    type.Field("allyTag", &Reviver::allyTag);
    type.Field("enemyTag", &Reviver::enemyTag);
    type.Field("obstacleTag", &Reviver::obstacleTag);
    type.Field("shotballTag", &Reviver::shotballTag);
    type.Operation("RevivePlayer", &Reviver::RevivePlayer);
}
