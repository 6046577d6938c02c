/*
 * Holds the match state the other components share: LevelMover reads the speed and PlayerCanMove,
 * GoalGate reports goals and LoseDetector reports the loss. The score goes to the UIManager every
 * frame, not only when it changes.
 */
#include "game/prototypes/topdown/GameManager.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/prototypes/topdown/BallShooter.h"
#include "game/prototypes/topdown/UIManager.h"

namespace TopDownShootBall {

void GameManager::OnCreate() {
    if (_instance && _instance.Get() != this)
        engine::Destroy(&sceneObject());
    else
        _instance = this;
    _ballShooter = engine::FindObjectOfType<BallShooter>();
    // Taken from the field, so a normalSpeed changed from its default counts from the first frame.
    _gameSpeed = normalSpeed;
}

void GameManager::OnUpdate() {
    if (auto* ui = UIManager::instance()) ui->UpdateScoreCounter(static_cast<float>(_score));
}

void GameManager::PlayerScored() {
    if (_ballShooter) _ballShooter->SpawnNextBall();
    _score += scoreInceriment;
}

void GameManager::StartSlowMotion() {
    // Both default speeds are negative; going from -3 to -0.5 slows the level to a sixth of its
    // pace.
    _gameSpeed = minSpeed;
}

void GameManager::EndSlowMotion() {
    _gameSpeed = normalSpeed;
}

void GameManager::PlayerLost() {
    if (auto* ui = UIManager::instance()) ui->PlayerLost();
    PlayerCanMove = false;
}

} // namespace TopDownShootBall

ENGINE_REFLECT(TopDownShootBall::GameManager) {
    using TopDownShootBall::GameManager;
    type.Field("minSpeed", &GameManager::minSpeed);
    type.Field("normalSpeed", &GameManager::normalSpeed);
    type.Field("scoreInceriment", &GameManager::scoreInceriment);
    type.Operation("PlayerScored", &GameManager::PlayerScored);
    type.Operation("PlayerLost", &GameManager::PlayerLost);
}
