#pragma once

#include "engine/core/EnumNames.h"

namespace engine {

/// How a force added to a rigid body is read: a force or acceleration acts over the next physics step,
/// an impulse or velocity change acts at once. Acceleration and velocity change ignore the mass.
ENGINE_ENUM(ForceMode, Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5);

} // namespace engine
