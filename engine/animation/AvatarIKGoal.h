#pragma once

namespace engine {

/// The ends of the four limbs that inverse kinematics can place.
enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };

} // namespace engine
