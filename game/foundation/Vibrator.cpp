#include "game/foundation/Vibrator.h"

#include "engine/scene/Reflect.h"
#include "engine/services/Vibration.h"

namespace CommonUI {

void Vibrator::Vibrate(VibrationLength length) {
    // A tap of the buzzer for a button, a short one for a goal, a longer one for a hit.
    switch (length) {
    case VibrationLength::VeryShort:
        engine::Vibration::Vibrate(20);
        break;
    case VibrationLength::Short:
        engine::Vibration::Vibrate(40);
        break;
    case VibrationLength::Medium:
        engine::Vibration::Vibrate(80);
        break;
    }
}

void Vibrator::Vibrate(int64_t /*milliseconds*/) {
    engine::Vibration::Vibrate(defaultVibrationMilliseconds);
}

} // namespace CommonUI

ENGINE_REFLECT(CommonUI::Vibrator::VibrationLength) {
    using Length = CommonUI::Vibrator::VibrationLength;
    type.Value("VeryShort", Length::VeryShort);
    type.Value("Short", Length::Short);
    type.Value("Medium", Length::Medium);
}
