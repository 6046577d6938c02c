#pragma once

#include <cstdint>

namespace Vantoro {

/// Animation requests of a footballer, from his carrier or receiver control.
enum class PlayerAnimationState : std::int32_t {
    Idle = 0,
    Running = 1,
    Shooting = 2,
    WaitingForBall = 3,
    ChestBumping = 4,
    FinalShoot = 5,
};

} // namespace Vantoro
