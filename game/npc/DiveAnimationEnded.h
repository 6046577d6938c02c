#pragma once

namespace Vantoro::GoalKeeper {

/// Event-bus record: a dive animation of the goalkeeper has ended.
class DiveAnimationEnded {};

} // namespace Vantoro::GoalKeeper
