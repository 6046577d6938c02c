#pragma once

#include "engine/scene/Component.h"

namespace Vantoro {

/// Marks the object of the slow-motion setup in a scene; the work is SlowMo's.
class SlowMotionManager : public engine::Component {};

} // namespace Vantoro
