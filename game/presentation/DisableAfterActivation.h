#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

/// Hides its own object a fixed time after each activation.
class DisableAfterActivation : public engine::Component {
public:
    float timeToDisable = 2;

    void OnEnable() override;

private:
    engine::Routine Countdown();
};
