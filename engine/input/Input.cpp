#include "engine/input/Input.h"

#include "engine/input/WindowFocus.h"

#include <cstring>

namespace engine {

namespace {
const char* const kKeyNames[] = {
    "None",   "LeftArrow", "RightArrow", "UpArrow", "DownArrow", "Space",  "Return", "Escape", "Backspace",
    "Tab",    "LeftShift", "A",          "B",       "C",         "D",      "E",      "F",      "G",
    "H",      "I",         "J",          "K",       "L",         "M",      "N",      "O",      "P",
    "Q",      "R",         "S",          "T",       "U",         "V",      "W",      "X",      "Y",
    "Z",      "Alpha0",    "Alpha1",     "Alpha2",  "Alpha3",    "Alpha4", "Alpha5", "Alpha6", "Alpha7",
    "Alpha8", "Alpha9",    "F1",         "F2",      "F3",        "F4",     "F5",     "F6",     "F7",
    "F8",     "F9",        "F10",        "F11",     "F12"};
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == static_cast<size_t>(KeyCode::Count));
bool ValidButton(int b) {
    return b >= 0 && b < 3;
}
} // namespace

bool Input::GetMouseButtonDown(int b) {
    return ValidButton(b) && _down[b];
}
bool Input::GetMouseButton(int b) {
    return ValidButton(b) && _held[b];
}
bool Input::GetMouseButtonUp(int b) {
    return ValidButton(b) && _up[b];
}
Vector3 Input::mousePosition() {
    return _position;
}
bool Input::GetKey(KeyCode k) {
    return _keyHeld[static_cast<int>(k)];
}
bool Input::GetKeyDown(KeyCode k) {
    return _keyDown[static_cast<int>(k)];
}
bool Input::GetKeyUp(KeyCode k) {
    return _keyUp[static_cast<int>(k)];
}

void Input::BeginFrame() {
    std::memset(_down, 0, sizeof(_down));
    std::memset(_up, 0, sizeof(_up));
    std::memset(_keyDown, 0, sizeof(_keyDown));
    std::memset(_keyUp, 0, sizeof(_keyUp));
}

void Input::PointerDown(float x, float y, int b) {
    _position = {x, y, 0};
    if (!ValidButton(b)) return;
    if (!_held[b]) _down[b] = true;
    _held[b] = true;
}

void Input::PointerMove(float x, float y) {
    _position = {x, y, 0};
}

void Input::PointerUp(float x, float y, int b) {
    _position = {x, y, 0};
    if (!ValidButton(b)) return;
    if (_held[b]) _up[b] = true;
    _held[b] = false;
}

void Input::KeyDown(KeyCode k) {
    int i = static_cast<int>(k);
    if (!_keyHeld[i]) _keyDown[i] = true;
    _keyHeld[i] = true;
}

void Input::KeyUp(KeyCode k) {
    int i = static_cast<int>(k);
    if (_keyHeld[i]) _keyUp[i] = true;
    _keyHeld[i] = false;
}

KeyCode Input::KeyFromName(const std::string& name) {
    for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i)
        if (name == kKeyNames[i]) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

const char* Input::KeyName(KeyCode k) {
    return kKeyNames[static_cast<int>(k)];
}

void Input::Reset() {
    BeginFrame();
    std::memset(_held, 0, sizeof(_held));
    std::memset(_keyHeld, 0, sizeof(_keyHeld));
    _position = {};
    _overInterface = false;
    WindowFocus::Reset();
}

} // namespace engine
