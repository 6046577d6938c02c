#pragma once

#include "engine/input/Gamepad.h"

#include <string>
#include <vector>

namespace engine {

/// A named set of devices and the binding group that goes with them ("Xbox": a gamepad).
struct InputControlScheme {
    struct DeviceRequirement {
        /// Device layout, "<Gamepad>".
        std::string devicePath;
        bool isOptional = false;
    };

    std::string name;
    std::string bindingGroup;
    std::vector<DeviceRequirement> deviceRequirements;

    /// True when every required device is connected.
    bool SupportsDevices() const {
        for (const auto& r : deviceRequirements)
            if (!r.isOptional && r.devicePath == "<Gamepad>" && Gamepad::all().empty()) return false;
        return true;
    }
};

} // namespace engine
