/*
 * Takes the ball through a level: it is handed to the player once the scene has loaded, kicked
 * loose, and counted as lost if nobody takes it in time. The event onBallChangeOwner ties this
 * together: activation and the kick raise it, and BallNoOwnerGameOverListener answers by stopping
 * a running countdown and, when nobody owns the ball, starting a new one. OnStart subscribes and
 * OnDisable unsubscribes, because the events are static and outlive any one ball.
 */
#include "game/player/Ball.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "game/match/GameManager.h"
#include "game/match/LevelSystem.h"
#include "game/player/BallHolder.h"
#include "game/player/BallInputMover.h"
#include "game/player/BallPhysics.h"
#include "game/presentation/CameraShake4CM.h"

#include <nlohmann/json.hpp>

namespace Vantoro {

engine::Vector3 Ball::Position() const {
    return transform().position();
}
void Ball::SetPosition(engine::Vector3 p) {
    transform().SetPosition(p);
}

BallPhysics* Ball::Physics() {
    if (!_ballPhysics) _ballPhysics = GetComponent<BallPhysics>();
    return _ballPhysics.Get();
}

void Ball::OnCreate() {
    // A second ball removes its whole object and leaves the shared instance alone, but an instance
    // already being destroyed gives way to the new one.
    if (_instance && _instance.Get() != this && !_instance->IsDestroying()) {
        engine::Destroy(&sceneObject());
        return;
    }
    _instance = this;
}

void Ball::OnStart() {
    LevelSystem::SceneLoadedAsync.Add(this, &Ball::Handle_OnGameHasStarted);
    onBallChangeOwner.Add(this, &Ball::BallNoOwnerGameOverListener);
    if (ballInAirVFX) ballInAirVFX->SetActive(false);
}

void Ball::OnDisable() {
    LevelSystem::SceneLoadedAsync.Remove(this, &Ball::Handle_OnGameHasStarted);
    onBallChangeOwner.Remove(this, &Ball::BallNoOwnerGameOverListener);
}

void Ball::Handle_OnGameHasStarted() {
    ActivateBall();
}

void Ball::ActivateBall() {
    engine::SceneObject* player = engine::World::Get().FindWithTag("Player");
    if (!player) return;
    // Raised before the ball is attached, so listeners still find it under its old parent.
    if (!onBallChangeOwner.Empty()) onBallChangeOwner.Invoke(&player->transform());
    AttachToPlayer();
}

void Ball::AttachToPlayer() {
    engine::SceneObject* player = engine::World::Get().FindWithTag("Player");
    BallHolder* holder = player ? player->GetComponentInChildren<BallHolder>() : nullptr;
    if (!holder) {
        engine::Log::Error("the Ball does not have a ball holder");
        return;
    }
    // Parenting comes first so that the zero local position means the holder's origin; set
    // earlier, it would refer to the old parent.
    transform().SetParent(&holder->transform(), false);
    transform().SetLocalPosition({0, 0, 0});
}

void Ball::OnBallShoot() {
    Shoot();
}

void Ball::Shoot() {
    if (auto* shake = CameraShake4CM::Instance()) shake->ShakeCamera();
    if (auto* physics = Physics()) physics->Shoot();
    // The tag and the detachment precede the events, so listeners meet a loose ball that the
    // receivers' sensors already recognise.
    sceneObject().SetTag("ShotBall");
    transform().SetParent(nullptr);
    if (!onBallChangeOwner.Empty()) onBallChangeOwner.Invoke(&transform());
    if (!onBallShot.Empty()) onBallShot.Invoke();
    if (auto* gm = GameManager::Instance()) gm->BallShot();
    // Must follow the owner event, because BallNoOwnerGameOverListener switches this effect off.
    if (ballInAirVFX) ballInAirVFX->SetActive(true);
}

void Ball::MoveTowards(engine::Transform* destination) {
    if (auto* physics = Physics()) physics->StartRoutine(physics->MoveTowards(destination));
}

void Ball::FinalShotListener() {
    // The countdown ends before the ball's own steering takes over, so time spent steering is not
    // counted as a loss.
    StopCountdown();
    if (auto* mover = GetComponent<BallInputMover>()) mover->SetEnabled(true);
}

void Ball::BallNoOwnerGameOverListener(engine::Transform* parent) {
    // Every change of owner passes here, whoever raised it: the trace's record of the play.
    engine::Trace::Emit("ball",
                        {{"owner", parent && parent != &transform() ? parent->sceneObject().name() : ""}});
    if (ballInAirVFX) ballInAirVFX->SetActive(false);
    // Stopping first keeps one countdown at most: two ownerless events in a row restart the time
    // instead of running two clocks.
    StopCountdown();
    // Null counts as nobody, just like the ball's own transform.
    if (parent && parent != &transform()) return;
    auto* gm = GameManager::Instance();
    // While the ball itself is the player, having no owner is normal.
    if (gm && gm->BallIsPlayer) return;
    _gameOverCounter = StartRoutine(GameOverCountdown());
}

void Ball::StopCountdown() {
    if (_gameOverCounter) StopRoutine(_gameOverCounter);
    _gameOverCounter = {};
}

engine::Routine Ball::GameOverCountdown() {
    float counter = ballHasNoOwnerGameOverTime;
    for (;;) {
        // Starting from 7 with frames of 0.5, fourteen subtractions leave exactly 0, which is not
        // below zero; the fifteenth gives -0.5 and the pass after it ends the game.
        if (counter < 0) {
            if (auto* gm = GameManager::Instance()) gm->GameConditionHandler(GameStates::BallWithoutAnOwner);
            co_return;
        }
        counter -= engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::Ball) {
    using Vantoro::Ball;
    type.Field("ballHasNoOwnerGameOverTime", &Ball::ballHasNoOwnerGameOverTime);
    type.Field("ballInAirVFX", &Ball::ballInAirVFX);
    type.Operation("OnBallShoot", &Ball::OnBallShoot);
    type.Operation("FinalShotListener", &Ball::FinalShotListener);
    type.Operation("ActivateBall", &Ball::ActivateBall);
}
