/*
 * Keeps one shared manager for the scene and passes camera turns from Openning on to
 * CameraRotation. A missing CameraRotation is logged at start and makes TurnCamera do nothing.
 */
#include "game/prototypes/realistic/GameManager.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "game/prototypes/realistic/CameraRotation.h"

namespace RealisticShootBall {

void GameManager::OnCreate() {
    // A second manager destroys its whole object, not just this component. An instance already
    // being destroyed does not count, so a new manager can take its place.
    if (instance && instance.Get() != this && !instance->IsDestroying()) {
        engine::Destroy(&sceneObject());
        return;
    }
    instance = this;
}

void GameManager::OnStart() {
    _cameraRotation = engine::FindObjectOfType<CameraRotation>();
    if (!_cameraRotation)
        engine::Log::Error("RealisticShootBall::GameManager: the scene has no CameraRotation");
}

void GameManager::TurnCamera() {
    if (_cameraRotation) _cameraRotation->RotateToNext();
}

} // namespace RealisticShootBall

ENGINE_REFLECT(RealisticShootBall::GameManager) {
    type.Operation("TurnCamera", &RealisticShootBall::GameManager::TurnCamera);
}
