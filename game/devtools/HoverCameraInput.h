#pragma once

#include "engine/core/Vector3.h"
#include "game/devtools/HoverCameraController.h"
#include "game/devtools/XboxInputMaster.h"

#include <memory>

/// Wires the "HoverCamera" actions of an XboxInputMaster (scheme "Xbox") to a HoverCameraController's
/// handlers while enabled. With no gamepad connected, keyboard and mouse fly the camera instead: W A S D
/// move, the arrow keys or a right-button drag look, E or Space climb, Q or Left Shift sink. Put it
/// before the controller on the object, so the keys of a frame move the camera in that frame.
class HoverCameraInput : public engine::Component {
public:
    /// The camera to fly; its own object's controller when not set.
    engine::Ref<HoverCameraController> controller;
    bool keyboardAndMouse = true;
    /// Pointer pixels per frame that count as a full stick deflection for the mouse look.
    float mousePixelsForFullLook = 6;

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    XboxInputMaster* Actions() const { return _actions.get(); }

private:
    class Receiver : public XboxInputMaster::IHoverCameraActions {
    public:
        using CallbackContext = XboxInputMaster::CallbackContext;
        engine::Ref<HoverCameraController> target;
        void OnHorizontalMovement(const CallbackContext& c) override {
            if (target) target->OnHorizontalMove(c);
        }
        void OnLook(const CallbackContext& c) override {
            if (target) target->OnLook(c);
        }
        void OnUpwardMovement(const CallbackContext& c) override {
            if (target) target->OnUpwardMovement(c);
        }
        void OnDownwardMovement(const CallbackContext& c) override {
            if (target) target->OnDownwardMovement(c);
        }
    };

    std::unique_ptr<XboxInputMaster> _actions;
    Receiver _receiver;
    bool _steeringByKeys = false;
    engine::Vector3 _lastMouse;
};
