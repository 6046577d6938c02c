#pragma once

#include "engine/core/Vector2.h"

#include <string>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace engine {

/// The controls of a gamepad, named after their place on the pad (south is the bottom face button).
enum class GamepadControl {
    LeftStick,
    RightStick,
    Dpad,
    LeftStickX,
    LeftStickY,
    RightStickX,
    RightStickY,
    LeftTrigger,
    RightTrigger,
    ButtonSouth,
    ButtonEast,
    ButtonWest,
    ButtonNorth,
    LeftShoulder,
    RightShoulder,
    LeftStickPress,
    RightStickPress,
    Start,
    Select,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count,
    None = Count
};

/// What a control delivers: a 2D vector (sticks, dpad), one float (triggers 0..1, stick axes -1..1) or a
/// button (actuation 0..1, pressed past a press point).
enum class InputControlType { Vector2, Axis, Button };

/// One gamepad: an SDL game controller or the virtual pad that headless input scripts drive. Both keep
/// raw values; reads apply the same processing (radial dead zone on sticks), so action maps cannot tell
/// them apart.
///
/// Windowed runners call StartSdl() once after SDL_Init and HandleSdlEvent() for every event they poll;
/// axes and buttons of the open controllers are read at the start of each frame.
class Gamepad {
public:
    /// Connected pads in connection order (the virtual pad joins on its first scripted event).
    static const std::vector<Gamepad*>& all();
    /// The pad used last (or connected last); nullptr when none is connected.
    static Gamepad* current();
    /// The scripted pad.
    static Gamepad& Virtual();

    /// Starts SDL's controller subsystem, opens attached controllers and routes vibration to them.
    static bool StartSdl();
    /// Closes every SDL controller (before SDL_Quit).
    static void StopSdl();
    /// Opens a controller on SDL_CONTROLLERDEVICEADDED and closes it on SDL_CONTROLLERDEVICEREMOVED;
    /// other events are ignored.
    static void HandleSdlEvent(const SDL_Event& event);
    /// Reads axes and buttons of the open SDL controllers (run at the start of every frame).
    static void PollSdl();
    /// Rumbles every connected SDL controller for `milliseconds`; false when none could.
    static bool RumbleAll(int milliseconds);
    /// Zeroes and disconnects the virtual pad (the world is being emptied); SDL pads stay open.
    static void Reset();

    /// Radial dead zone of the sticks: lengths below `min` read 0, above `max` read 1, linear between.
    static void SetStickDeadZone(float min, float max);
    static float stickDeadZoneMin() { return _deadMin; }
    static float stickDeadZoneMax() { return _deadMax; }

    /// "leftStick", "leftStick/x", "rightTrigger", "buttonSouth", "dpad/up", ... (None when unknown).
    static GamepadControl ControlFromName(const std::string& name);
    static const char* ControlName(GamepadControl control);
    static InputControlType TypeOf(GamepadControl control);

    int id() const { return _id; }
    const std::string& name() const { return _name; }
    bool IsVirtual() const { return _controller == nullptr; }
    bool IsConnected() const { return _connected; }

    Vector2 leftStick() const { return ReadVector2(GamepadControl::LeftStick); }
    Vector2 rightStick() const { return ReadVector2(GamepadControl::RightStick); }
    float leftTrigger() const { return ReadAxis(GamepadControl::LeftTrigger); }
    float rightTrigger() const { return ReadAxis(GamepadControl::RightTrigger); }
    /// Processed value of a 2D control (zero for other controls).
    Vector2 ReadVector2(GamepadControl control) const;
    /// Processed value of an axis or a button (a button reads 0 or 1; a 2D control reads its length).
    float ReadAxis(GamepadControl control) const;
    bool IsPressed(GamepadControl control, float pressPoint = 0.5f) const {
        return ReadAxis(control) >= pressPoint;
    }

    // Raw state, written by the SDL poll or by input scripts. Stick y points up.
    void SetStick(GamepadControl stick, Vector2 raw);
    void SetTrigger(GamepadControl trigger, float value);
    void SetButton(GamepadControl button, bool down);
    /// Connects or disconnects the virtual pad (SDL pads follow their device events).
    void SetConnected(bool connected);

    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;
    ~Gamepad();

private:
    Gamepad(int id, std::string name, _SDL_GameController* controller);
    void ClearState();
    void PollSdlState();
    void MarkUsed();
    static void RebuildList();

    static constexpr int ButtonCount =
        static_cast<int>(GamepadControl::Count) - static_cast<int>(GamepadControl::ButtonSouth);
    int _id;
    std::string _name;
    _SDL_GameController* _controller;
    int _instanceId = -1;
    bool _connected = false;
    Vector2 _sticks[2];
    float _triggers[2] = {0, 0};
    bool _buttons[ButtonCount] = {};

    static inline float _deadMin = 0.125f, _deadMax = 0.925f;
};

} // namespace engine
