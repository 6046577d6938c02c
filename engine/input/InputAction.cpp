/*
 * Turns gamepad readings into started, performed and canceled callbacks. Enable registers the
 * action with InputSystem; Evaluate then takes one sample through Read, compares it with the
 * previous one, and lets the action type decide which phases go to Fire. Handlers run inside Fire
 * and may disable or destroy the action, so Evaluate and Disable check a weak pointer to _alive
 * before they touch members again.
 */
#include "engine/input/InputAction.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {
const char* PhaseName(InputActionPhase p) {
    switch (p) {
    case InputActionPhase::Started:
        return "started";
    case InputActionPhase::Performed:
        return "performed";
    case InputActionPhase::Canceled:
        return "canceled";
    default:
        return "waiting";
    }
}
const char* TypeName(InputControlType t) {
    switch (t) {
    case InputControlType::Vector2:
        return "Vector2";
    case InputControlType::Axis:
        return "Axis";
    default:
        return "Button";
    }
}
// Gives "map/action", the same form InputActionAsset::FindAction accepts, so a name from a log can
// be looked up directly.
std::string FullName(const InputAction& a) {
    return a.actionMap() ? a.actionMap()->name() + "/" + a.name() : a.name();
}
} // namespace

bool InputAction::CallbackContext::ReadValueAsButton() const {
    float point = action ? action->pressPoint() : 0.5f;
    // Direction is ignored: with a press point of 0.5, an axis at -0.6 counts as pressed, and so
    // does a stick of magnitude 0.5.
    float v = action && action->expectedControlType() == InputControlType::Vector2 ? _vector.Magnitude()
                                                                                   : std::abs(_axis);
    return v >= point;
}

float InputAction::CallbackContext::ReadFloat() const {
    if (action && action->expectedControlType() == InputControlType::Vector2)
        throw std::invalid_argument("cannot read a float from the Vector2 action \"" + FullName(*action) +
                                    "\"");
    return _axis;
}

Vector2 InputAction::CallbackContext::ReadVector2() const {
    if (action && action->expectedControlType() != InputControlType::Vector2)
        throw std::invalid_argument(std::string("cannot read a Vector2 from the ") +
                                    TypeName(action->expectedControlType()) + " action \"" +
                                    FullName(*action) + "\"");
    return _vector;
}

InputAction::InputAction(InputActionMap* map, std::string name, std::string id, InputActionType type,
                         InputControlType expected, bool initialStateCheck, float pressPoint)
    : _map(map), _name(std::move(name)), _id(std::move(id)), _type(type), _expected(expected),
      _initialStateCheck(initialStateCheck), _pressPoint(pressPoint) {
    // ReadValue on the action goes through _last, so this link gives polling the same type check
    // as callbacks.
    _last.action = this;
}

InputAction::~InputAction() {
    // Destruction unregisters without raising canceled, unlike Disable.
    if (_serial) InputSystem::Unregister(this);
}

bool InputAction::triggered() const {
    // Comparing frame numbers makes the flag lapse when the frame count moves on, with no reset
    // step.
    return IsEnabled() && _performedFrame == Time::frameCount();
}

void InputAction::Enable() {
    if (IsEnabled()) return;
    // ClearState sets the phase to Disabled and zeroes _serial, so it has to come before
    // registration and the Waiting phase.
    ClearState();
    InputSystem::Register(this);
    _phase = InputActionPhase::Waiting;
    if (!_initialStateCheck) {
        _baselinePending = true;
        // Remembers what is held right now. A trigger resting at 0.8 is ignored by Evaluate until
        // it reads something other than 0.8.
        _baseline = Read();
    }
}

void InputAction::Disable() {
    if (!IsEnabled()) return;
    bool inProgress = _active || (_type == InputActionType::PassThrough && _previous.actuation > 0);
    if (inProgress) {
        std::weak_ptr<int> alive = _alive;
        // State is cleared before the callback so that a handler calling Disable again finds
        // nothing in progress and cannot raise a second canceled.
        _active = false;
        _previous = {};
        Fire(InputActionPhase::Canceled, {});
        // The handler may have destroyed or disabled the action itself.
        if (alive.expired() || !IsEnabled()) return;
    }
    if (_serial) InputSystem::Unregister(this);
    ClearState();
}

void InputAction::ClearState() {
    _phase = InputActionPhase::Disabled;
    _active = false;
    _baselinePending = false;
    _baseline = _previous = {};
    // _last.action is kept, so ReadValue on a disabled action gives zero but still rejects the
    // wrong type.
    _last._vector = {};
    _last._axis = 0;
    _last.phase = InputActionPhase::Waiting;
    _last.control = GamepadControl::None;
    _last.deviceId = -1;
    _performedFrame = -1;
    _serial = 0;
}

InputAction::Sample InputAction::Read() const {
    Sample best;
    const InputActionAsset* asset = _map ? _map->asset() : nullptr;
    for (const Gamepad* pad : Gamepad::all()) {
        // Without a device list every pad counts; with an empty list none does, and the action
        // reads as idle.
        if (asset && asset->devices()) {
            const auto& ids = *asset->devices();
            if (std::find(ids.begin(), ids.end(), pad->id()) == ids.end()) continue;
        }
        for (const auto& b : _bindings) {
            if (asset && asset->bindingMask() && !b.Matches(*asset->bindingMask())) continue;
            Sample s;
            s.control = b.control;
            s.deviceId = pad->id();
            if (_expected == InputControlType::Vector2) {
                s.vector = pad->ReadVector2(b.control);
                s.actuation = s.vector.Magnitude();
            } else {
                s.axis = pad->ReadAxis(b.control);
                s.actuation = std::abs(s.axis);
            }
            // The strict comparison starts from zero, so idle controls leave control None and
            // device -1, and on a tie the earlier pad or binding wins. Readings of 0.3 and -0.7
            // yield -0.7, sign kept.
            if (s.actuation > best.actuation) best = s;
        }
    }
    return best;
}

void InputAction::Evaluate() {
    Sample s = Read();
    if (_baselinePending) {
        // Once the baseline is dropped, the sample is compared with a default _previous. A control
        // held at Enable and then fully released therefore raises nothing.
        if (s.SameValue(_baseline)) return;
        _baselinePending = false;
    }
    std::weak_ptr<int> alive = _alive;
    // The expiry test comes first because IsEnabled reads a member, which must not happen after
    // destruction.
    auto gone = [&] { return alive.expired() || !IsEnabled(); };
    const double now = Time::realtimeSinceStartup();
    Sample previous = _previous;
    // Stored before any callback so that a handler polling the action sees this frame's value.
    _previous = s;
    _last._vector = s.vector;
    _last._axis = s.axis;
    _last.control = s.control;
    _last.deviceId = s.deviceId;

    switch (_type) {
    case InputActionType::Value: {
        bool actuated = s.actuation > 0;
        if (actuated && !_active) {
            _active = true;
            _startTime = now;
            Fire(InputActionPhase::Started, s);
            if (gone()) return;
            Fire(InputActionPhase::Performed, s);
        } else if (actuated && !s.SameValue(previous)) {
            Fire(InputActionPhase::Performed, s);
        } else if (!actuated && _active) {
            _active = false;
            Fire(InputActionPhase::Canceled, s);
            if (gone()) return;
            // Fire leaves the phase at Canceled, so handlers see that phase and Waiting returns
            // after they finish.
            _phase = InputActionPhase::Waiting;
        }
        break;
    }
    case InputActionType::PassThrough:
        if (!s.SameValue(previous)) {
            _active = s.actuation > 0;
            _startTime = now;
            Fire(InputActionPhase::Performed, s);
        }
        break;
    case InputActionType::Button:
        // Releasing below 3/4 of the press point keeps a trigger resting near it from chattering.
        if (!_active && s.actuation >= _pressPoint) {
            _active = true;
            _startTime = now;
            Fire(InputActionPhase::Started, s);
            if (gone()) return;
            Fire(InputActionPhase::Performed, s);
        } else if (_active && s.actuation < _pressPoint * 0.75f) {
            _active = false;
            Fire(InputActionPhase::Canceled, s);
            if (gone()) return;
            _phase = InputActionPhase::Waiting;
        }
        break;
    }
}

void InputAction::Fire(InputActionPhase phase, const Sample& sample) {
    _phase = phase;
    // Recorded before the handlers run, so triggered() is already true inside them.
    if (phase == InputActionPhase::Performed) _performedFrame = Time::frameCount();
    CallbackContext ctx;
    ctx.action = this;
    ctx.phase = phase;
    ctx.control = sample.control;
    ctx.deviceId = sample.deviceId;
    ctx._vector = sample.vector;
    ctx._axis = sample.axis;
    ctx.time = Time::realtimeSinceStartup();
    // For Value and Button actions this still holds the start when canceled arrives, so time minus
    // startTime is how long the interaction lasted.
    ctx.startTime = _startTime;
    _last.phase = phase;
    const Callback& ev = phase == InputActionPhase::Started     ? started
                         : phase == InputActionPhase::Performed ? performed
                                                                : canceled;
    // A std::exception from a handler is logged and stops here, so a failure in started does not
    // keep performed from firing. Other exception types pass through.
    try {
        ev.Invoke(ctx);
    } catch (const std::exception& e) {
        Log::Errorf("Input action \"{}\" {} handler failed: {}", FullName(*this), PhaseName(phase), e.what());
    }
}

} // namespace engine
