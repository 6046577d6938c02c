#pragma once

#include "engine/core/ContextSlot.h"
#include "engine/core/Vector3.h"

#include <string>

namespace engine {

enum class KeyCode {
    None,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    LeftShift,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

/// The pointer and keys of one context's frame.
struct InputState {
    static constexpr int Buttons = 3;
    bool held[Buttons] = {}, down[Buttons] = {}, up[Buttons] = {};
    bool keyHeld[static_cast<int>(KeyCode::Count)] = {};
    bool keyDown[static_cast<int>(KeyCode::Count)] = {};
    bool keyUp[static_cast<int>(KeyCode::Count)] = {};
    Vector3 position;
    bool overInterface = false;
};

/// Pointer (mouse or first finger) and key state of the current frame. Positions are pixels, x from the
/// left edge and y from the bottom edge.
class Input {
public:
    /// Button 0 is the primary button (mouse left or the finger).
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    static int touchCount() { return GetMouseButton(0) ? 1 : 0; }
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    /// True when the pointer is over an interface widget that takes it (set by the interface each frame).
    static bool IsPointerOverInterface() { return S().overInterface; }
    static void SetPointerOverInterface(bool over) { S().overInterface = over; }

    // Fed by the runners at the start of a frame.
    static void BeginFrame();
    static void PointerDown(float x, float y, int button = 0);
    static void PointerMove(float x, float y);
    static void PointerUp(float x, float y, int button = 0);
    static void KeyDown(KeyCode key);
    static void KeyUp(KeyCode key);
    static KeyCode KeyFromName(const std::string& name);
    static const char* KeyName(KeyCode key);
    static void Reset();

private:
    static constexpr int Buttons = InputState::Buttons;
    static InputState& S() { return ContextSlot<InputState>::Get(); }
};

/// The screen the game draws to, in pixels.
class Screen {
public:
    static int width() { return _width; }
    static int height() { return _height; }
    static float dpi() { return _dpi; }
    static void SetSize(int w, int h) {
        _width = w > 0 ? w : 1;
        _height = h > 0 ? h : 1;
    }
    static void SetDpi(float dpi) { _dpi = dpi; }

private:
    static inline int _width = 1080, _height = 1920;
    static inline float _dpi = 160.0f;
};

} // namespace engine
