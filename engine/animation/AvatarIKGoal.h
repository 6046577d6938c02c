#pragma once

#include "engine/core/EnumNames.h"

namespace engine {

/// The ends of the four limbs that inverse kinematics can place.
ENGINE_ENUM(AvatarIKGoal, LeftFoot, RightFoot, LeftHand, RightHand);

} // namespace engine
