#include "game/foundation/Vibrator.h"

#include "engine/scene/Reflect.h"
#include "engine/services/Vibration.h"
#include "game/settings/GameSettings.h"

namespace CommonUI {

void Vibrator::Vibrate(VibrationLength /*length*/) {}

void Vibrator::Vibrate(int64_t /*milliseconds*/) {
    if (!Vantoro::GameSettings::Current().vibration) return; // switched off in the settings
    engine::Vibration::Vibrate(defaultVibrationMilliseconds);
}

} // namespace CommonUI

ENGINE_REFLECT_ENUM(CommonUI::Vibrator::VibrationLength);
