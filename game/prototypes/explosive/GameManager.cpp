/*
 * Counts down the ball supply and decides when the run is over. OnCreate claims the shared
 * instance, OnStart fills the supply, and the later events update the flags and ask UIManager, if
 * there is one, for the matching screen. PlayerMover and ShotProjectile poll PlayerCanMove and
 * PlayerOutOfBalls, so setting those flags is enough to stop the rig and the cannon.
 */
#include "game/prototypes/explosive/GameManager.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/prototypes/explosive/UIManager.h"

namespace ExplosiveShootBall {

void GameManager::OnCreate() {
    // The first live manager keeps the place and a later one destroys its own object; a holder
    // that is already being destroyed gives way.
    if (instance && instance.Get() != this && !instance->IsDestroying()) {
        engine::Destroy(&sceneObject());
        return;
    }
    instance = this;
}

void GameManager::OnStart() {
    CurrentBallCount = maxBallCount;
    if (auto* ui = UIManager::instance.Get()) ui->UpdateBallCounter(static_cast<float>(CurrentBallCount));
}

void GameManager::BallShot() {
    // With maxBallCount 3 the counter goes from 3 to 2 to 1; the third shot leaves it at 1 and
    // starts the wait below.
    if (CurrentBallCount > 1) {
        --CurrentBallCount;
        if (auto* ui = UIManager::instance.Get()) ui->UpdateBallCounter(static_cast<float>(CurrentBallCount));
        return;
    }
    if (PlayerOutOfBalls) return; // the wait for the screen already runs
    // Set at the last shot and not after the delay, so the cannon is silent during the five
    // seconds while the rig drives on and can still win or lose.
    PlayerOutOfBalls = true;
    Invoke("PlayerIsOutOfBalls", outOfBallsDelay);
}

void GameManager::PlayerIsOutOfBalls() {
    // A run won or lost during the wait keeps its own screen.
    if (_runEnded) return;
    engine::Log::Info("Explosive shoot: out of balls");
    if (auto* ui = UIManager::instance.Get()) ui->PlayerOutOfBalls();
    PlayerCanMove = false;
}

void GameManager::PlayerHitTheWall() {
    if (!_runEnded) engine::Log::Info("Explosive shoot: the rig hit a wall");
    _runEnded = true;
    if (auto* ui = UIManager::instance.Get()) ui->PlayerLost();
    PlayerCanMove = false;
    PlayerOutOfBalls = true;
}

void GameManager::PlayerWon() {
    if (!_runEnded) engine::Log::Info("Explosive shoot: the rig reached the end");
    _runEnded = true;
    if (auto* ui = UIManager::instance.Get()) ui->PlayerWon();
    PlayerCanMove = false;
    PlayerOutOfBalls = true;
}

void GameManager::ReloadScene() {
    if (auto* scene = engine::SceneManager::GetActiveScene()) engine::SceneManager::LoadScene(scene->name());
}

} // namespace ExplosiveShootBall

ENGINE_REFLECT(ExplosiveShootBall::GameManager) {
    using ExplosiveShootBall::GameManager;
    type.Field("maxBallCount", &GameManager::maxBallCount);
    type.Operation("BallShot", &GameManager::BallShot);
    type.Operation("ReloadScene", &GameManager::ReloadScene);
    type.Operation("PlayerHitTheWall", &GameManager::PlayerHitTheWall);
    type.Operation("PlayerWon", &GameManager::PlayerWon);
    // BallShot passes this same string to Invoke, so a rename has to cover both.
    type.Operation("PlayerIsOutOfBalls", &GameManager::PlayerIsOutOfBalls);
}
