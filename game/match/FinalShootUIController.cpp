/*
 * Hides the final-shoot hint on whichever comes first: a shot, heard through the static
 * Ball::onBallShot event, or a time scale back at 1, checked in OnUpdate. Enabling the object
 * subscribes it again.
 */
#include "game/match/FinalShootUIController.h"

#include "engine/core/Time.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "game/player/Ball.h"

#include <cmath>

namespace Vantoro {

void FinalShootUIController::OnEnable() {
    Ball::onBallShot.Add(this, &FinalShootUIController::DisableFinalShootUIOnBallShoot);
}

void FinalShootUIController::OnDisable() {
    Ball::onBallShot.Remove(this, &FinalShootUIController::DisableFinalShootUIOnBallShoot);
}

// The shot event outlives the scene; leave nothing of ours on it.
void FinalShootUIController::OnDestroy() {
    Ball::onBallShot.RemoveAll(this);
}

void FinalShootUIController::OnUpdate() {
    // The scale is a float, so it is compared with a tolerance: 0.99995 counts as normal speed,
    // 0.5 keeps the hint up.
    if (std::fabs(engine::Time::timeScale() - 1.0f) < 0.0001f) sceneObject().SetActive(false);
}

void FinalShootUIController::DisableFinalShootUIOnBallShoot() {
    sceneObject().SetActive(false);
    // OnDisable makes the same removal, so this one can find the handler already gone.
    Ball::onBallShot.Remove(this, &FinalShootUIController::DisableFinalShootUIOnBallShoot);
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::FinalShootUIController) {
    type.Operation("DisableFinalShootUIOnBallShoot",
                   &Vantoro::FinalShootUIController::DisableFinalShootUIOnBallShoot);
}
