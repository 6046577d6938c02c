/*
 * Ties the shared shooter to the explosive mode through the hooks that ShooterBase calls. Halted
 * is asked on each update before the state machine runs, AfterLaunch follows the launch velocity,
 * and AfterDetach follows the unparenting.
 */
#include "game/prototypes/hoop/Shooter.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"
#include "game/prototypes/explosive/BallLifetime.h"
#include "game/prototypes/explosive/GameManager.h"

// Without a manager the shooter keeps working; the flag limits the error to one log entry, since
// this runs every frame.
bool Shooter::Halted() {
    auto* gm = ExplosiveShootBall::GameManager::instance.Get();
    if (!gm && !_reportedNoManager) {
        _reportedNoManager = true;
        engine::Log::Error(
            "Shooter: the scene has no ExplosiveShootBall::GameManager; shots are not counted");
    }
    return gm && gm->PlayerOutOfBalls;
}

void Shooter::AfterLaunch(engine::SceneObject& /*ball*/) {
    if (auto* sound = GetComponent<engine::AudioSource>()) sound->Play();
    if (auto* gm = ExplosiveShootBall::GameManager::instance.Get()) gm->BallShot();
}

// Balls without a BallLifetime are left alone.
void Shooter::AfterDetach(engine::SceneObject& ball) {
    if (auto* life = ball.GetComponent<ExplosiveShootBall::BallLifetime>()) life->Destroyer();
}

ENGINE_REFLECT(Shooter) {
    ReflectShooterFields(type);
}
