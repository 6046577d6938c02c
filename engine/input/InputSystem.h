#pragma once

#include "engine/core/ContextSlot.h"
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class InputAction;

/// Runs the gamepads and the enabled actions inside the frame: at the frame start (after the runner
/// applied this frame's input) it reads the SDL pads and evaluates every enabled action in the order
/// they were enabled; when the world is emptied it disables every action without callbacks and
/// disconnects the virtual pad.
class InputSystem {
public:
    /// A fresh state of this module for a new context.
    static ModuleState NewState();
    /// Marks the module in use, so the frame evaluates it first (devices and actions call it when
    /// they come to life).
    static void Attach();
    /// One evaluation: SDL pads, then the actions.
    static void Update();
    static void Reset();
    /// The frame's step and the context's teardown, once an action map is in use.
    static void FrameStart();
    static void Teardown();
    static std::size_t enabledActionCount();

private:
    friend class InputAction;
    static void Register(InputAction* action);
    static void Unregister(InputAction* action);
};

} // namespace engine
