/*
 * Keeps the raw state of SDL controllers and of one scripted pad, and turns it into processed
 * values on reading. Device events create and destroy SDL pads, a poll copies their axes and
 * buttons, and JSON script events drive the virtual pad; poll and scripts write through the same
 * setters. One registry owns the SDL pads, lists the connected ones and remembers the pad used
 * last. A pad has to be connected before its input counts: until then reads return zero and
 * changes do not make it current.
 */
#include "engine/input/Gamepad.h"

#include "engine/core/Log.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/services/Vibration.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {

namespace {
struct ControlInfo {
    const char* name;
    InputControlType type;
};
// Indexed by the value of GamepadControl, so the rows must stay in the order of the enum. The
// assert below checks the number of rows, not their order.
const ControlInfo kControls[] = {
    {"leftStick", InputControlType::Vector2},      {"rightStick", InputControlType::Vector2},
    {"dpad", InputControlType::Vector2},           {"leftStick/x", InputControlType::Axis},
    {"leftStick/y", InputControlType::Axis},       {"rightStick/x", InputControlType::Axis},
    {"rightStick/y", InputControlType::Axis},      {"leftTrigger", InputControlType::Axis},
    {"rightTrigger", InputControlType::Axis},      {"buttonSouth", InputControlType::Button},
    {"buttonEast", InputControlType::Button},      {"buttonWest", InputControlType::Button},
    {"buttonNorth", InputControlType::Button},     {"leftShoulder", InputControlType::Button},
    {"rightShoulder", InputControlType::Button},   {"leftStickPress", InputControlType::Button},
    {"rightStickPress", InputControlType::Button}, {"start", InputControlType::Button},
    {"select", InputControlType::Button},          {"dpad/up", InputControlType::Button},
    {"dpad/down", InputControlType::Button},       {"dpad/left", InputControlType::Button},
    {"dpad/right", InputControlType::Button},
};
static_assert(sizeof(kControls) / sizeof(kControls[0]) == static_cast<size_t>(GamepadControl::Count));

// Buttons are the tail of the enum, so subtracting this gives the index into both _buttons and
// kSdlButtons: DpadUp is 19 and ButtonSouth 9, which makes index 10.
constexpr int kFirstButton = static_cast<int>(GamepadControl::ButtonSouth);

// SDL's buttons in the order of our button controls (south..dpad right).
const SDL_GameControllerButton kSdlButtons[] = {
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};

// The unique pointers own the SDL pads; the other pointers are borrowed and may also point at the
// virtual pad. Both must be updated whenever a pad is destroyed.
struct Registry {
    std::vector<std::unique_ptr<Gamepad>> sdlPads;
    std::vector<Gamepad*> connected;
    Gamepad* current = nullptr;
    // Id 0 belongs to the virtual pad.
    int nextId = 1;
};
Registry& R() {
    // Never destroyed: closing controllers after SDL_Quit at exit would touch freed SDL state.
    static Registry* r = new Registry;
    return *r;
}

float AxisFromSdl(Sint16 v) {
    // The lowest Sint16, -32768, would come out slightly below -1 without the clamp.
    return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f);
}

// Rescales the length and keeps the direction. With limits 0.125 and 0.925, a raw (0.525, 0) has
// length 0.525, so (0.525 - 0.125) / 0.8 = 0.5 and the result is (0.5, 0). Needs max above min,
// which SetStickDeadZone ensures.
Vector2 RadialDeadZone(Vector2 raw, float min, float max) {
    float len = raw.Magnitude();
    if (len <= min || len == 0.0f) return {};
    float scaled = len >= max ? 1.0f : (len - min) / (max - min);
    return raw * (scaled / len);
}

bool ValidNumber(const nlohmann::json& j, const char* key, float lo, float hi) {
    if (!j.contains(key) || !j[key].is_number()) return false;
    double v = j[key].get<double>();
    return std::isfinite(v) && v >= lo && v <= hi;
}

// Checks the fields that ApplyScriptEvent reads without checking them again, so a new kind of
// event has to be added to both. The comma expressions store the message and then return false.
bool ValidateScriptEvent(const nlohmann::json& e, std::string& error) {
    if (!e["gamepad"].is_string()) return error = "\"gamepad\" names a control, connect or disconnect", false;
    std::string name = e["gamepad"].get<std::string>();
    if (name == "connect" || name == "disconnect") return true;
    GamepadControl c = Gamepad::ControlFromName(name);
    switch (c) {
    case GamepadControl::LeftStick:
    case GamepadControl::RightStick:
        if (!ValidNumber(e, "x", -1, 1) || !ValidNumber(e, "y", -1, 1))
            return error = "a stick event needs x and y from -1 to 1", false;
        return true;
    case GamepadControl::LeftTrigger:
    case GamepadControl::RightTrigger:
        if (!ValidNumber(e, "value", 0, 1)) return error = "a trigger event needs a value from 0 to 1", false;
        return true;
    default:
        break;
    }
    // TypeOf reports None as a button, so None needs its own test. The whole dpad and the single
    // stick axes are turned down here too: scripts press "dpad/up" and its siblings, or send a
    // stick with both x and y.
    if (c == GamepadControl::None || Gamepad::TypeOf(c) != InputControlType::Button)
        return error = "unknown gamepad control \"" + name + "\"", false;
    if (!e.contains("state") || !e["state"].is_string() ||
        (e["state"].get<std::string>() != "down" && e["state"].get<std::string>() != "up"))
        return error = "\"state\" is down or up", false;
    return true;
}

void ApplyScriptEvent(const nlohmann::json& e) {
    Gamepad& pad = Gamepad::Virtual();
    std::string name = e["gamepad"].get<std::string>();
    if (name == "connect" || name == "disconnect") {
        pad.SetConnected(name == "connect");
        return;
    }
    // Connects on the first control event, so a script needs no explicit connect. It has to come
    // before the setters, because a disconnected pad is not marked as used.
    pad.SetConnected(true);
    GamepadControl c = Gamepad::ControlFromName(name);
    if (c == GamepadControl::LeftStick || c == GamepadControl::RightStick)
        pad.SetStick(c, {e["x"].get<float>(), e["y"].get<float>()});
    else if (c == GamepadControl::LeftTrigger || c == GamepadControl::RightTrigger)
        pad.SetTrigger(c, e["value"].get<float>());
    else
        pad.SetButton(c, e["state"].get<std::string>() == "down");
}

// Headless scripts know the pad before any script is read.
[[maybe_unused]] const bool kScriptKind = [] {
    InputScript::RegisterKind("gamepad", ValidateScriptEvent, ApplyScriptEvent);
    return true;
}();
} // namespace

Gamepad::Gamepad(int id, std::string name, _SDL_GameController* controller)
    : _id(id), _name(std::move(name)), _controller(controller) {}

Gamepad::~Gamepad() {
    if (_controller) SDL_GameControllerClose(_controller);
}

const std::vector<Gamepad*>& Gamepad::all() {
    return R().connected;
}

Gamepad* Gamepad::current() {
    return R().current;
}

Gamepad& Gamepad::Virtual() {
    static Gamepad pad(0, "Virtual Gamepad", nullptr);
    return pad;
}

GamepadControl Gamepad::ControlFromName(const std::string& name) {
    for (int i = 0; i < static_cast<int>(GamepadControl::Count); ++i)
        if (name == kControls[i].name) return static_cast<GamepadControl>(i);
    return GamepadControl::None;
}

const char* Gamepad::ControlName(GamepadControl c) {
    // None has the same value as Count, one past the end of the table, and must not be used as an
    // index.
    return c == GamepadControl::None ? "none" : kControls[static_cast<int>(c)].name;
}

InputControlType Gamepad::TypeOf(GamepadControl c) {
    return c == GamepadControl::None ? InputControlType::Button : kControls[static_cast<int>(c)].type;
}

// The limits are shared by all pads. The lower one is settled first and the upper one is kept at
// least 0.01 above it, so (0.5, 0.2) becomes 0.5 and 0.51 and the dead zone does not divide by
// zero.
void Gamepad::SetStickDeadZone(float min, float max) {
    _deadMin = std::clamp(min, 0.0f, 0.99f);
    _deadMax = std::clamp(max, _deadMin + 0.01f, 1.0f);
}

Vector2 Gamepad::ReadVector2(GamepadControl c) const {
    if (!_connected) return {};
    switch (c) {
    case GamepadControl::LeftStick:
        return RadialDeadZone(_sticks[0], _deadMin, _deadMax);
    case GamepadControl::RightStick:
        return RadialDeadZone(_sticks[1], _deadMin, _deadMax);
    case GamepadControl::Dpad: {
        // Opposite directions held together cancel out on their axis; right and up give (1, 1),
        // shortened below to about (0.71, 0.71).
        auto b = [&](GamepadControl k) { return _buttons[static_cast<int>(k) - kFirstButton] ? 1.0f : 0.0f; };
        Vector2 v(b(GamepadControl::DpadRight) - b(GamepadControl::DpadLeft),
                  b(GamepadControl::DpadUp) - b(GamepadControl::DpadDown));
        // Diagonals are as long as straight presses, like a stick at full tilt.
        return v.Normalized();
    }
    default:
        return {};
    }
}

float Gamepad::ReadAxis(GamepadControl c) const {
    if (!_connected) return 0.0f;
    switch (c) {
    case GamepadControl::LeftStick:
    case GamepadControl::RightStick:
    case GamepadControl::Dpad:
        return ReadVector2(c).Magnitude();
    case GamepadControl::LeftStickX:
        // Taken after the radial dead zone, not with a dead zone per axis: for a raw (0.9, 0.1)
        // the y reads about 0.11 with the default limits, although 0.1 alone would read 0.
        return ReadVector2(GamepadControl::LeftStick).x;
    case GamepadControl::LeftStickY:
        return ReadVector2(GamepadControl::LeftStick).y;
    case GamepadControl::RightStickX:
        return ReadVector2(GamepadControl::RightStick).x;
    case GamepadControl::RightStickY:
        return ReadVector2(GamepadControl::RightStick).y;
    case GamepadControl::LeftTrigger:
        return _triggers[0];
    case GamepadControl::RightTrigger:
        return _triggers[1];
    // Must not reach the default branch, where its index would be one past the end of _buttons.
    case GamepadControl::None:
        return 0.0f;
    default:
        return _buttons[static_cast<int>(c) - kFirstButton] ? 1.0f : 0.0f;
    }
}

void Gamepad::SetStick(GamepadControl stick, Vector2 raw) {
    if (stick != GamepadControl::LeftStick && stick != GamepadControl::RightStick) return;
    // Each axis is limited on its own, so a corner such as (1, 1) is longer than 1 until the dead
    // zone cuts its length to 1 on reading.
    raw = {std::clamp(raw.x, -1.0f, 1.0f), std::clamp(raw.y, -1.0f, 1.0f)};
    Vector2& s = _sticks[stick == GamepadControl::RightStick ? 1 : 0];
    // Only a change counts as use, so a stick held still does not take over as the current pad at
    // every poll. Raw values are compared, so movement inside the dead zone counts too.
    if (s.x != raw.x || s.y != raw.y) MarkUsed();
    s = raw;
}

void Gamepad::SetTrigger(GamepadControl trigger, float value) {
    if (trigger != GamepadControl::LeftTrigger && trigger != GamepadControl::RightTrigger) return;
    value = std::clamp(value, 0.0f, 1.0f);
    float& t = _triggers[trigger == GamepadControl::RightTrigger ? 1 : 0];
    if (t != value) MarkUsed();
    t = value;
}

void Gamepad::SetButton(GamepadControl button, bool down) {
    int i = static_cast<int>(button) - kFirstButton;
    // Sticks and axes give a negative index and None gives ButtonCount, so both are turned away
    // here.
    if (i < 0 || i >= ButtonCount) return;
    if (_buttons[i] != down) MarkUsed();
    _buttons[i] = down;
}

void Gamepad::SetConnected(bool on) {
    // Repeated calls do nothing, which lets script events call this each time.
    if (on == _connected) return;
    _connected = on;
    if (on) {
        InputSystem::Attach();
        R().current = this;
    } else {
        // Drops held input, so a button that was down does not still read as pressed after
        // reconnecting.
        ClearState();
        if (R().current == this) R().current = nullptr;
    }
    RebuildList();
    // Runs after the rebuild, so the pad that just left cannot be picked again. The fallback is
    // the last pad in the list, not the one used before.
    if (!R().current && !R().connected.empty()) R().current = R().connected.back();
}

void Gamepad::ClearState() {
    _sticks[0] = _sticks[1] = {};
    _triggers[0] = _triggers[1] = 0;
    std::fill(std::begin(_buttons), std::end(_buttons), false);
}

void Gamepad::MarkUsed() {
    if (_connected) R().current = this;
}

// Refills the list that all() returns by reference, so do not connect or disconnect pads while
// looping over it. SDL pads come in the order they were opened, and the virtual pad goes last
// whenever it connected.
void Gamepad::RebuildList() {
    auto& r = R();
    r.connected.clear();
    for (auto& p : r.sdlPads)
        if (p->_connected) r.connected.push_back(p.get());
    if (Virtual()._connected) r.connected.push_back(&Virtual());
}

bool Gamepad::StartSdl() {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warningf("Gamepads unavailable: {}", SDL_GetError());
        return false;
    }
    Vibration::SetPlatform([](int ms) { RumbleAll(ms); });
    // Controllers attached before start also arrive as device-added events; opening twice is guarded.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        // Attached controllers take the same path as hot-plugged ones, through a made-up event
        // that carries the device index.
        SDL_Event e{};
        e.type = SDL_CONTROLLERDEVICEADDED;
        e.cdevice.which = i;
        HandleSdlEvent(e);
    }
    return true;
}

void Gamepad::StopSdl() {
    auto& r = R();
    // Pads are destroyed here without SetConnected, so the current pointer is cleared first, the
    // list is rebuilt right after, and a connected virtual pad can then take over.
    for (auto& p : r.sdlPads)
        if (r.current == p.get()) r.current = nullptr;
    r.sdlPads.clear();
    RebuildList();
    if (!r.current && !r.connected.empty()) r.current = r.connected.back();
}

void Gamepad::HandleSdlEvent(const SDL_Event& e) {
    auto& r = R();
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        // In an added event this is a device index, but in a removed event it is an instance id.
        // Indices shift as devices come and go, so pads are matched by instance id.
        int index = e.cdevice.which;
        if (!SDL_IsGameController(index)) return;
        SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(index);
        for (auto& p : r.sdlPads)
            if (p->_instanceId == instance) return;
        SDL_GameController* c = SDL_GameControllerOpen(index);
        if (!c) {
            Log::Warningf("Cannot open gamepad {}: {}", index, SDL_GetError());
            return;
        }
        const char* name = SDL_GameControllerName(c);
        // The constructor is private, so make_unique cannot call it. SDL may give no name, hence
        // the substitute.
        auto pad = std::unique_ptr<Gamepad>(new Gamepad(r.nextId++, name ? name : "Gamepad", c));
        pad->_instanceId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        Gamepad* raw = pad.get();
        // Must be stored before SetConnected, whose rebuild finds pads through this list. The raw
        // pointer stays good because moving the unique_ptr does not move the pad.
        r.sdlPads.push_back(std::move(pad));
        // The runner may not have called StartSdl; a pad that can rumble should.
        Vibration::SetPlatform([](int ms) { RumbleAll(ms); });
        Log::Infof("Gamepad connected: {}", raw->_name);
        raw->SetConnected(true);
        // Fills in the state at once instead of waiting for the next poll; it does nothing on a
        // pad that is not connected yet.
        raw->PollSdlState();
    } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        for (auto it = r.sdlPads.begin(); it != r.sdlPads.end(); ++it)
            if ((*it)->_instanceId == e.cdevice.which) {
                Log::Infof("Gamepad disconnected: {}", (*it)->_name);
                (*it)->SetConnected(false);
                // Destroys the pad and closes its controller. SetConnected(false) has to run
                // first, while the pad exists, to take it out of the current pointer and the list.
                // The iterator is invalid from here on, hence the return.
                r.sdlPads.erase(it);
                RebuildList();
                return;
            }
    }
}

// When several pads change in the same poll, the one opened last ends up as the current pad.
void Gamepad::PollSdl() {
    for (auto& p : R().sdlPads)
        p->PollSdlState();
}

void Gamepad::PollSdlState() {
    if (!_controller || !_connected) return;
    auto axis = [&](SDL_GameControllerAxis a) {
        return AxisFromSdl(SDL_GameControllerGetAxis(_controller, a));
    };
    // SDL's stick y grows downwards; ours points up.
    SetStick(GamepadControl::LeftStick, {axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)});
    SetStick(GamepadControl::RightStick,
             {axis(SDL_CONTROLLER_AXIS_RIGHTX), -axis(SDL_CONTROLLER_AXIS_RIGHTY)});
    SetTrigger(GamepadControl::LeftTrigger, axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    SetTrigger(GamepadControl::RightTrigger, axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    // Relies on kSdlButtons having one entry per button control, in the same order.
    for (int i = 0; i < ButtonCount; ++i)
        SetButton(static_cast<GamepadControl>(kFirstButton + i),
                  SDL_GameControllerGetButton(_controller, kSdlButtons[i]) != 0);
}

// Runs both motors at full strength. SDL returns 0 on success, and one pad that rumbles is enough
// for true; the virtual pad is not in this list.
bool Gamepad::RumbleAll(int milliseconds) {
    if (milliseconds <= 0) return false;
    bool any = false;
    for (auto& p : R().sdlPads)
        if (p->_connected &&
            SDL_GameControllerRumble(p->_controller, 0xFFFF, 0xFFFF, static_cast<Uint32>(milliseconds)) == 0)
            any = true;
    return any;
}

void Gamepad::Reset() {
    Virtual().SetConnected(false);
    // SetConnected returns early on a pad that is already disconnected, but the setters store
    // values even then, so the state is cleared separately.
    Virtual().ClearState();
}

} // namespace engine
