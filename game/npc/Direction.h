#pragma once

#include <cstdint>

namespace Vantoro::GoalKeeper {

/// The keeper's sideways step and dive side, in his own frame.
enum class Direction : std::int32_t { Left = -1, Middle = 0, Right = 1 };

} // namespace Vantoro::GoalKeeper
