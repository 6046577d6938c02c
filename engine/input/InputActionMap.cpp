/*
 * Looks up actions inside one map and switches them as a group, keeping no enabled flag of its
 * own: the state is read from the actions each time.
 */
#include "engine/input/InputActionMap.h"

namespace engine {

InputAction* InputActionMap::FindAction(const std::string& nameOrId) const {
    for (const auto& a : _actions)
        if (a->name() == nameOrId) return a.get();
    // Names win over ids, so ids get a second pass; actions with an empty id are skipped, or an
    // empty search string would match them.
    for (const auto& a : _actions)
        if (!a->id().empty() && a->id() == nameOrId) return a.get();
    return nullptr;
}

void InputActionMap::Enable() {
    for (const auto& a : _actions)
        a->Enable();
}

void InputActionMap::Disable() {
    for (const auto& a : _actions)
        a->Disable();
}

bool InputActionMap::IsEnabled() const {
    for (const auto& a : _actions)
        if (a->IsEnabled()) return true;
    return false;
}

} // namespace engine
