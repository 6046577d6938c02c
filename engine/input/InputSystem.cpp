/*
 * Keeps the enabled actions of the current context in a map and evaluates them once per update,
 * after polling the pads. Registering an action attaches the module; until something attaches it,
 * the frame step and the teardown do nothing.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/ContextSlot.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputAction.h"

#include <map>

namespace engine {

struct InputSystemState {
    bool attached = false;
    uint64_t nextSerial = 1;
    // Keyed by enable order, so evaluation follows it.
    std::map<uint64_t, InputAction*> actions;
};

namespace {
InputSystemState& S() {
    return ContextSlot<InputSystemState>::Get();
}
} // namespace

void InputSystem::Attach() {
    auto& s = S();
    if (s.attached) return;
    s.attached = true;
}

void InputSystem::FrameStart() {
    if (S().attached) Update();
}

void InputSystem::Teardown() {
    if (S().attached) Reset();
}

void InputSystem::Update() {
    Gamepad::PollSdl();
    auto& s = S();
    if (s.actions.empty()) return;
    // Callbacks may enable, disable or destroy actions: walk a snapshot and skip the ones gone.
    std::vector<uint64_t> order;
    order.reserve(s.actions.size());
    for (auto& [serial, a] : s.actions)
        order.push_back(serial);
    // Serials are not reused, so an action unregistered and registered again by a callback gets a
    // new one and waits for the next update, as do newly added actions.
    for (uint64_t serial : order) {
        auto it = s.actions.find(serial);
        if (it != s.actions.end()) it->second->Evaluate();
    }
}

void InputSystem::Reset() {
    auto& s = S();
    // Moving the map out first lets the loop walk a local copy that Unregister can't change
    // underneath it.
    auto actions = std::move(s.actions);
    s.actions.clear();
    for (auto& [serial, a] : actions)
        a->ClearState();
    Gamepad::Reset();
}

size_t InputSystem::enabledActionCount() {
    return S().actions.size();
}

void InputSystem::Register(InputAction* action) {
    Attach();
    auto& s = S();
    action->_serial = s.nextSerial++;
    s.actions[action->_serial] = action;
}

void InputSystem::Unregister(InputAction* action) {
    S().actions.erase(action->_serial);
    // Serials start at 1, so 0 marks an action that isn't registered.
    action->_serial = 0;
}

ModuleState InputSystem::NewState() {
    return MakeModuleState<InputSystemState>();
}

} // namespace engine
