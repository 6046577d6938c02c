/*
 * Flies the camera from four stored input values. The action handlers and Steer merely overwrite
 * those values, and OnUpdate turns them into motion scaled by the frame time. A value stays in
 * force until another call replaces it, so a released control has to be reported as zero or the
 * camera keeps drifting.
 */
#include "game/devtools/HoverCameraController.h"

#include "engine/core/Time.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"

void HoverCameraController::OnHorizontalMove(const CallbackContext& context) {
    const engine::Vector2 v = context.ReadValue<engine::Vector2>();
    _horizontalMovementVector = {v.x, 0, v.y};
}

void HoverCameraController::OnLook(const CallbackContext& context) {
    const engine::Vector2 v = context.ReadValue<engine::Vector2>();
    // Stick up tilts the view up (a negative turn about the right axis), stick right turns right.
    _lookVector = {-v.y, v.x, 0};
}

void HoverCameraController::OnUpwardMovement(const CallbackContext& context) {
    _upwardMovement = context.ReadValue<float>();
}

void HoverCameraController::OnDownwardMovement(const CallbackContext& context) {
    _downwardMovement = context.ReadValue<float>();
}

void HoverCameraController::Steer(engine::Vector2 move, engine::Vector2 look, float upward, float downward) {
    _horizontalMovementVector = {move.x, 0, move.y};
    _lookVector = {-look.y, look.x, 0};
    _upwardMovement = upward;
    _downwardMovement = downward;
}

void HoverCameraController::OnUpdate() {
    const float dt = engine::Time::deltaTime();
    engine::Transform& t = transform();
    // Moves before turning, so this step still follows the heading of the previous frame.
    t.Translate(_horizontalMovementVector * horizontalSpeed * dt, engine::Space::Self);
    // At full deflection and lookSpeed 30, a frame of 0.02 s turns the view by 0.6 degrees.
    t.Rotate(_lookVector * lookSpeed * dt, engine::Space::Self);
    // Turning about two own axes in a row builds up roll; zeroing it keeps the horizon level.
    engine::Vector3 euler = t.eulerAngles();
    euler.z = 0;
    t.SetEulerAngles(euler);
    // Done after the roll is cleared. Space::Self makes the climb follow the camera's own up axis,
    // which leans with its pitch; equal trigger values cancel out.
    t.Translate(engine::Vector3::up() * ((_upwardMovement - _downwardMovement) * verticalSpeed * dt),
                engine::Space::Self);
}

ENGINE_REFLECT(HoverCameraController) {
    type.Field("lookSpeed", &HoverCameraController::lookSpeed);
    type.Field("horizontalSpeed", &HoverCameraController::horizontalSpeed);
    type.Field("verticalSpeed", &HoverCameraController::verticalSpeed);
}
