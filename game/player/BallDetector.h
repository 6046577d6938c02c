#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Vantoro {

class Ball;

/// A pass receiver's long sensor: reports a shot ball inside it on every physics step.
class BallDetector : public engine::Component {
public:
    engine::Event<Ball*> OnBallDetector;

    void OnTriggerStay(engine::Collider& other) override;
    /// Switches its own collider off for good: a detector that was switched off never reports again.
    void OnDisable() override;
};

} // namespace Vantoro
