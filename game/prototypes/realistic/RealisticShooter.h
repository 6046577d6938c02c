#pragma once

#include "game/prototypes/hoop/ShooterBase.h"

namespace RealisticShootBall {

/// The hoop shooter on its own: no ball counting, no sound, the ball lives on.
class RealisticShooter : public ShooterBase {};

} // namespace RealisticShootBall
