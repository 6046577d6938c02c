#pragma once

#include "engine/input/Gamepad.h"

#include <algorithm>
#include <string>
#include <vector>

namespace engine {

/// One binding of an action to a control, e.g. "<Gamepad>/leftStick" in the group "Xbox". Also serves
/// as a mask: a mask matches a binding when each of its non-empty fields matches.
struct InputBinding {
    std::string path;
    /// Name of the action the binding drives (inside its map).
    std::string action;
    /// Binding groups (control schemes use them to pick bindings).
    std::vector<std::string> groups;
    /// The control the path resolves to.
    GamepadControl control = GamepadControl::None;

    /// A mask that lets through the bindings of one group.
    static InputBinding MaskByGroup(std::string group) {
        InputBinding b;
        b.groups.push_back(std::move(group));
        return b;
    }

    /// True when `mask` lets this binding through: same path and action where given, and at least one
    /// shared group where the mask names groups.
    bool Matches(const InputBinding& mask) const {
        if (!mask.path.empty() && mask.path != path) return false;
        if (!mask.action.empty() && mask.action != action) return false;
        if (mask.groups.empty()) return true;
        for (const auto& g : mask.groups)
            if (std::find(groups.begin(), groups.end(), g) != groups.end()) return true;
        return false;
    }
};

} // namespace engine
