#pragma once

#include "engine/scene/Component.h"

namespace Vantoro::GoalKeeper {

/// Marks the goalkeeper's scene object.
class GoalKeeper : public engine::Component {};

} // namespace Vantoro::GoalKeeper
