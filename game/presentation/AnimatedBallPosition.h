#pragma once

#include "engine/scene/Component.h"

namespace Vantoro {

/// Marks the dribble point of a character model; the ball holder follows it.
class AnimatedBallPosition : public engine::Component {};

} // namespace Vantoro
