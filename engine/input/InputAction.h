#pragma once

#include "engine/core/Event.h"
#include "engine/core/Vector2.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputBinding.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class InputActionMap;

/// How an action turns control values into callbacks.
enum class InputActionType {
    /// started when the value leaves its default, performed on every change while actuated (and right
    /// after started), canceled when back to the default.
    Value,
    /// performed on every change of the value, the default included; canceled only when disabled.
    PassThrough,
    /// started and performed when pressed past the press point, canceled when released below 3/4 of it.
    Button
};

enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

/// A named input of a map, driven by its bindings. Built by InputActionAsset from a description;
/// evaluated once per frame, at the start of the frame, after the devices were read. With several
/// bound controls (or pads) the most actuated one drives the action.
class InputAction {
public:
    /// What a callback receives: the phase and the value at that moment.
    class CallbackContext {
    public:
        InputAction* action = nullptr;
        InputActionPhase phase = InputActionPhase::Waiting;
        /// The control that drove the action (None when nothing is actuated).
        GamepadControl control = GamepadControl::None;
        /// Id of the pad it came from (0 is the virtual pad, -1 none).
        int deviceId = -1;
        /// Real seconds since start when this happened and when the current interaction started.
        double time = 0, startTime = 0;

        bool started() const { return phase == InputActionPhase::Started; }
        bool performed() const { return phase == InputActionPhase::Performed; }
        bool canceled() const { return phase == InputActionPhase::Canceled; }
        /// The value as Vector2 (Vector2 actions) or float (Axis and Button actions); another type
        /// throws std::invalid_argument naming the action.
        template <class T> T ReadValue() const {
            static_assert(std::is_same_v<T, float> || std::is_same_v<T, Vector2>,
                          "actions deliver float or Vector2");
            if constexpr (std::is_same_v<T, float>)
                return ReadFloat();
            else
                return ReadVector2();
        }
        /// True when the control is pressed past the action's press point.
        bool ReadValueAsButton() const;

    private:
        friend class InputAction;
        float ReadFloat() const;
        Vector2 ReadVector2() const;
        Vector2 _vector;
        float _axis = 0;
    };

    using Callback = Event<const CallbackContext&>;
    Callback started;
    Callback performed;
    Callback canceled;

    const std::string& name() const { return _name; }
    const std::string& id() const { return _id; }
    InputActionType type() const { return _type; }
    InputControlType expectedControlType() const { return _expected; }
    bool initialStateCheck() const { return _initialStateCheck; }
    float pressPoint() const { return _pressPoint; }
    InputActionMap* actionMap() const { return _map; }
    const std::vector<InputBinding>& bindings() const { return _bindings; }

    /// Starts evaluating from the next frame start. Without the initial-state check, controls already
    /// actuated now count only once they change.
    void Enable();
    /// Stops evaluating; an action in progress is canceled first (inside this call).
    void Disable();
    bool IsEnabled() const { return _phase != InputActionPhase::Disabled; }
    InputActionPhase phase() const { return _phase; }

    /// Value of the last evaluation (default while disabled).
    template <class T> T ReadValue() const { return _last.ReadValue<T>(); }
    /// Button actions: pressed now; other actions: actuated now.
    bool IsPressed() const { return _active; }
    /// True in the frame where performed fired.
    bool triggered() const;

    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;
    ~InputAction();

private:
    friend class InputActionMap;
    friend class InputActionAsset;
    friend class InputSystem;
    InputAction(InputActionMap* map, std::string name, std::string id, InputActionType type,
                InputControlType expected, bool initialStateCheck, float pressPoint);

    struct Sample {
        Vector2 vector;
        float axis = 0;
        float actuation = 0;
        GamepadControl control = GamepadControl::None;
        int deviceId = -1;
        bool SameValue(const Sample& o) const {
            return vector.x == o.vector.x && vector.y == o.vector.y && axis == o.axis;
        }
    };
    Sample Read() const;
    void Evaluate();
    void Fire(InputActionPhase phase, const Sample& sample);
    void ClearState();

    InputActionMap* _map;
    std::string _name, _id;
    InputActionType _type;
    InputControlType _expected;
    bool _initialStateCheck;
    float _pressPoint;
    std::vector<InputBinding> _bindings;

    InputActionPhase _phase = InputActionPhase::Disabled;
    bool _active = false;
    bool _baselinePending = false;
    Sample _baseline, _previous;
    CallbackContext _last;
    double _startTime = 0;
    int64_t _performedFrame = -1;
    uint64_t _serial = 0;
    // Lets evaluation notice a handler that destroyed the action.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

} // namespace engine
