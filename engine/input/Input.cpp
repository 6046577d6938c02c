/*
 * Keeps the pointer and key state of the current context and answers polling queries about it.
 * Held flags last until a release, while down and up flags mark a change and last until the next
 * BeginFrame. A frame therefore calls BeginFrame first and feeds its events afterwards, because
 * clearing later would wipe the edges before game code reads them.
 */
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
// The table is indexed by enumerator value, so this stops the build when a key is added without a
// name. It checks the count, not the order.
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == static_cast<size_t>(KeyCode::Count));
bool ValidButton(int b) {
    return b >= 0 && b < 3;
}
} // namespace

bool Input::GetMouseButtonDown(int b) {
    return ValidButton(b) && S().down[b];
}
bool Input::GetMouseButton(int b) {
    return ValidButton(b) && S().held[b];
}
bool Input::GetMouseButtonUp(int b) {
    return ValidButton(b) && S().up[b];
}
Vector3 Input::mousePosition() {
    return S().position;
}
bool Input::GetKey(KeyCode k) {
    return S().keyHeld[static_cast<int>(k)];
}
bool Input::GetKeyDown(KeyCode k) {
    return S().keyDown[static_cast<int>(k)];
}
bool Input::GetKeyUp(KeyCode k) {
    return S().keyUp[static_cast<int>(k)];
}

void Input::BeginFrame() {
    std::memset(S().down, 0, sizeof(S().down));
    std::memset(S().up, 0, sizeof(S().up));
    std::memset(S().keyDown, 0, sizeof(S().keyDown));
    std::memset(S().keyUp, 0, sizeof(S().keyUp));
}

void Input::PointerDown(float x, float y, int b) {
    S().position = {x, y, 0};
    if (!ValidButton(b)) return;
    // A repeated press while held raises no second edge. A press and release fed in the same frame
    // leave down and up true with held false, so a quick tap still shows.
    if (!S().held[b]) S().down[b] = true;
    S().held[b] = true;
}

void Input::PointerMove(float x, float y) {
    S().position = {x, y, 0};
}

void Input::PointerUp(float x, float y, int b) {
    S().position = {x, y, 0};
    if (!ValidButton(b)) return;
    if (S().held[b]) S().up[b] = true;
    S().held[b] = false;
}

void Input::KeyDown(KeyCode k) {
    int i = static_cast<int>(k);
    if (!S().keyHeld[i]) S().keyDown[i] = true;
    S().keyHeld[i] = true;
}

void Input::KeyUp(KeyCode k) {
    int i = static_cast<int>(k);
    if (S().keyHeld[i]) S().keyUp[i] = true;
    S().keyHeld[i] = false;
}

KeyCode Input::KeyFromName(const std::string& name) {
    // Starts at 1 because "None" and an unknown name give the same result. The comparison is
    // case-sensitive.
    for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i)
        if (name == kKeyNames[i]) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

const char* Input::KeyName(KeyCode k) {
    return kKeyNames[static_cast<int>(k)];
}

void Input::Reset() {
    // Edges go along with the held flags, so keys held at a reset vanish without an up edge.
    BeginFrame();
    std::memset(S().held, 0, sizeof(S().held));
    std::memset(S().keyHeld, 0, sizeof(S().keyHeld));
    S().position = {};
    S().overInterface = false;
    WindowFocus::Reset();
}

} // namespace engine
