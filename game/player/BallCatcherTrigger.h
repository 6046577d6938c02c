#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Vantoro {

class Ball;

/// A pass receiver's catching reach: reports a shot ball inside it on every physics step.
class BallCatcherTrigger : public engine::Component {
public:
    engine::Event<Ball*> OnCanCatchBall;

    void OnTriggerStay(engine::Collider& other) override;
};

} // namespace Vantoro
