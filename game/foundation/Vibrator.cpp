#include "game/foundation/Vibrator.h"

#include "engine/scene/Reflect.h"
#include "engine/services/Vibration.h"

namespace CommonUI {

void Vibrator::Vibrate(VibrationLength /*length*/) {}

void Vibrator::Vibrate(int64_t /*milliseconds*/) {
    engine::Vibration::Vibrate(defaultVibrationMilliseconds);
}

} // namespace CommonUI

ENGINE_REFLECT_ENUM(CommonUI::Vibrator::VibrationLength);
