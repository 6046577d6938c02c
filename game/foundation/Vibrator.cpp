#include "game/foundation/Vibrator.h"

#include "engine/scene/Reflect.h"
#include "engine/services/Vibration.h"
#include "game/settings/GameSettings.h"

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
    if (!Vantoro::GameSettings::Current().vibration) return; // switched off in the settings
    engine::Vibration::Vibrate(defaultVibrationMilliseconds);
}

} // namespace CommonUI

ENGINE_REFLECT_ENUM(CommonUI::Vibrator::VibrationLength);
