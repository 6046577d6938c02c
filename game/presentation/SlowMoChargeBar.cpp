/*
 * Turns a charge into an image fill from 0 to 1: Initialize sets the maximum and shows a full bar,
 * and later updates divide by that maximum.
 */
#include "game/presentation/SlowMoChargeBar.h"

#include "engine/scene/Reflect.h"

#include <algorithm>

namespace Vantoro {

void SlowMoChargeBar::Initialize(float max) {
    maxCharge = max;
    UpdateCharge(max);
}

void SlowMoChargeBar::UpdateCharge(float remaining) {
    // 2 of 5 gives 0.4; a maximum of 0 or less gives an empty bar and avoids dividing by zero.
    _fraction = maxCharge > 0 ? std::clamp(remaining / maxCharge, 0.0f, 1.0f) : 0.0f;
    if (fill) fill->fillAmount = _fraction;
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::SlowMoChargeBar) {
    using Vantoro::SlowMoChargeBar;
    type.Field("fill", &SlowMoChargeBar::fill);
    type.Field("maxCharge", &SlowMoChargeBar::maxCharge);
    type.Operation("Initialize", &SlowMoChargeBar::Initialize);
    type.Operation("UpdateCharge", &SlowMoChargeBar::UpdateCharge);
}
