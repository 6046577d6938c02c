#pragma once

namespace engine {

/// The middle joints of the four limbs: a hint says where a knee or an elbow should point.
enum class AvatarIKHint { LeftKnee, RightKnee, LeftElbow, RightElbow };

} // namespace engine
