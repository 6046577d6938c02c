#pragma once

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/input/InputAction.h"
#include "engine/scene/Component.h"

/// Flies its object (a camera) freely: the left stick moves it along its own axes, the right stick
/// turns it without ever rolling, the triggers raise and lower it.
class HoverCameraController : public engine::Component {
public:
    using CallbackContext = engine::InputAction::CallbackContext;

    /// Degrees per second at full deflection.
    float lookSpeed = 30;
    /// Units per second.
    float horizontalSpeed = 10;
    float verticalSpeed = 10;

    void OnHorizontalMove(const CallbackContext& context);
    void OnLook(const CallbackContext& context);
    void OnUpwardMovement(const CallbackContext& context);
    void OnDownwardMovement(const CallbackContext& context);
    /// The same four inputs from another source (keyboard and mouse): stick-like vectors and 0..1 triggers.
    void Steer(engine::Vector2 move, engine::Vector2 look, float upward, float downward);

    void OnUpdate() override;

    engine::Vector3 HorizontalMovementVector() const { return _horizontalMovementVector; }
    engine::Vector3 LookVector() const { return _lookVector; }

private:
    engine::Vector3 _horizontalMovementVector;
    engine::Vector3 _lookVector;
    float _upwardMovement = 0;
    float _downwardMovement = 0;
};
