/*
 * Keeps the rig at a fixed world offset from its focus and turns it on request. OnStart measures
 * the offset that OnAfterUpdate adds back each frame, while RotateCamera starts a routine that
 * spreads the turn over timed steps. The follow writes only the position and the turn only the
 * rotation, so both can run together.
 */
#include "game/presentation/CameraController.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"

#include <algorithm>
#include <cmath>

namespace Vantoro {

void CameraController::OnStart() {
    if (!cameraFocus) {
        engine::Log::Errorf("CameraController on \"{}\" has no camera focus; the rig stays put",
                            sceneObject().name());
        return;
    }
    cameraOffset = transform().position() - cameraFocus->position();
}

void CameraController::OnAfterUpdate() {
    if (!cameraFocus) return;
    engine::Vector3 p = cameraFocus->position() + cameraOffset;
    if (lockCameraX) p.x = 0;
    transform().SetPosition(p);
}

void CameraController::RotateCamera() {
    if (!canRotate || direction == 0) return;
    // Closed before the routine starts, so a second call during the turn is refused by the check
    // above.
    canRotate = false;
    StartRoutine(Cor_RotateCamera(turnTime));
}

engine::Routine CameraController::Cor_RotateCamera(float turnTimeSeconds) {
    // Whole steps, counted rather than summed in floats: 0.25 s is exactly 25 steps of 1.8 degrees.
    const int steps =
        turnTimeSeconds > 0 ? std::max(1, static_cast<int>(std::lround(turnTimeSeconds / turnStep))) : 1;
    // Read once, so changing direction during a turn does not bend it; the change is lost when the
    // routine resets the field to 0.
    const float sign = direction > 0 ? 1.0f : -1.0f;
    // Direction 1 over 25 steps gives -45 / 25 = -1.8 degrees a step.
    const float degreesPerStep = -turnDegrees * sign / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        transform().Rotate(engine::Vector3(0, degreesPerStep, 0));
        co_await engine::WaitForSeconds{turnStep};
    }
    direction = 0;
    canRotate = true;
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::CameraController) {
    using Vantoro::CameraController;
    type.Field("cameraFocus", &CameraController::cameraFocus);
    type.Field("lockCameraX", &CameraController::lockCameraX);
    type.Field("direction", &CameraController::direction);
}
