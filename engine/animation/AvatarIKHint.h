#pragma once

#include "engine/core/EnumNames.h"

namespace engine {

/// The middle joints of the four limbs: a hint says where a knee or an elbow should point.
ENGINE_ENUM(AvatarIKHint, LeftKnee, RightKnee, LeftElbow, RightElbow);

} // namespace engine
