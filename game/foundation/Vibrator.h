#pragma once

#include "engine/core/EnumNames.h"

#include <cstdint>

namespace CommonUI {

/// The device vibration helper.
class Vibrator {
public:
    ENGINE_MEMBER_ENUM(VibrationLength, VeryShort = 0, Short = 1, Medium = 2);

    /// Asked for on a goal and by interface buttons; the game keeps these silent on purpose.
    static void Vibrate(VibrationLength length);
    /// The device's default vibration; the duration argument is not used.
    static void Vibrate(int64_t milliseconds);

    /// Length of the device's default vibration, as handed to the vibration service.
    static constexpr int defaultVibrationMilliseconds = 400;
};

} // namespace CommonUI
