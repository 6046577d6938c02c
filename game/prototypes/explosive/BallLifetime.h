#pragma once

#include "engine/scene/Component.h"

namespace ExplosiveShootBall {

/// A shot ball's life: once launched it lasts `ballLifetime` seconds, then falls through and goes.
class BallLifetime : public engine::Component {
public:
    float ballLifetime = 4;

    /// Schedules the ball's removal; the shooting controls call it after a launch.
    void Destroyer();
    void EndOfLife();

    static constexpr float removalDelay = 3.0f;
};

} // namespace ExplosiveShootBall
