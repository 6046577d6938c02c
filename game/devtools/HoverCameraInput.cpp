/*
 * Feeds a HoverCameraController from one of two sources: gamepad actions, which reach it through
 * the receiver's callbacks, or keys and mouse, polled in OnUpdate and passed to Steer. OnEnable
 * builds the action set and OnDisable takes it down. OnUpdate chooses the source anew each frame,
 * and a connected pad silences the keys.
 */
#include "game/devtools/HoverCameraInput.h"

#include "engine/core/Mathf.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"

using engine::Input;
using engine::KeyCode;

void HoverCameraInput::OnEnable() {
    if (!controller) controller = GetComponent<HoverCameraController>();
    _receiver.target = controller;
    _actions = std::make_unique<XboxInputMaster>();
    // Without the asset no callbacks are connected, but OnUpdate does not use the action set, so
    // the keyboard can still fly the camera.
    if (!_actions->asset()) return; // logged by the action set
    _actions->SetBindingMask(engine::InputBinding::MaskByGroup(_actions->XboxScheme().bindingGroup));
    _actions->HoverCamera().SetCallbacks(&_receiver);
    _actions->HoverCamera().Enable();
}

void HoverCameraInput::OnDisable() {
    if (_actions) {
        // The action set holds a pointer to _receiver, so it is detached before the set is
        // disposed of.
        _actions->HoverCamera().SetCallbacks(nullptr);
        _actions->Dispose();
        _actions.reset();
    }
}

void HoverCameraInput::OnUpdate() {
    // Covers a controller that was not there yet in OnEnable; the receiver needs the new reference
    // too.
    if (!controller) {
        controller = GetComponent<HoverCameraController>();
        _receiver.target = controller;
        if (!controller) return;
    }
    const bool padConnected = !engine::Gamepad::all().empty();
    if (padConnected || !keyboardAndMouse) {
        // Leave the last keyboard input behind when a pad takes over.
        if (_steeringByKeys) controller->Steer({}, {}, 0, 0);
        _steeringByKeys = false;
        return;
    }
    _steeringByKeys = true;
    auto axis = [](KeyCode minus, KeyCode plus) {
        // Opposite keys held together cancel to 0.
        return (Input::GetKey(plus) ? 1.0f : 0.0f) - (Input::GetKey(minus) ? 1.0f : 0.0f);
    };
    engine::Vector2 move{axis(KeyCode::A, KeyCode::D), axis(KeyCode::S, KeyCode::W)};
    engine::Vector2 look{axis(KeyCode::LeftArrow, KeyCode::RightArrow),
                         axis(KeyCode::DownArrow, KeyCode::UpArrow)};
    const engine::Vector3 mouse = Input::mousePosition();
    // The frame of the press only records the pointer, so a drag is measured from there. A divisor
    // of zero or less turns mouse look off.
    if (Input::GetMouseButton(1) && !Input::GetMouseButtonDown(1) && mousePixelsForFullLook > 0) {
        const engine::Vector3 d = (mouse - _lastMouse) / mousePixelsForFullLook;
        // With 6 pixels for full look, a 3 pixel drag adds 0.5; on top of a held arrow key the sum
        // 1.5 is cut to 1.
        look.x = engine::Mathf::Clamp(look.x + d.x, -1.0f, 1.0f);
        look.y = engine::Mathf::Clamp(look.y + d.y, -1.0f, 1.0f);
    }
    _lastMouse = mouse;
    const float up = Input::GetKey(KeyCode::E) || Input::GetKey(KeyCode::Space) ? 1.0f : 0.0f;
    const float down = Input::GetKey(KeyCode::Q) || Input::GetKey(KeyCode::LeftShift) ? 1.0f : 0.0f;
    controller->Steer(move, look, up, down);
}

ENGINE_REFLECT(HoverCameraInput) {
    type.Field("controller", &HoverCameraInput::controller);
    type.Field("keyboardAndMouse", &HoverCameraInput::keyboardAndMouse);
    type.Field("mousePixelsForFullLook", &HoverCameraInput::mousePixelsForFullLook);
}
