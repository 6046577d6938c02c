#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace Vantoro {

/// The HUD's slow-motion charge: a filled image bound in the scene to the charge events.
class SlowMoChargeBar : public engine::Component {
public:
    engine::Ref<engine::Image> fill;
    float maxCharge = 5;

    void Initialize(float maxCharge);
    void UpdateCharge(float remaining);
    float Fraction() const { return _fraction; }

private:
    float _fraction = 1;
};

} // namespace Vantoro
