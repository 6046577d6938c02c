#pragma once

#include "engine/core/EnumNames.h"

namespace Vantoro {

/// The hint the tutorial level shows: none, how to dodge, how to pass, how to score.
ENGINE_ENUM(TutorialState, None = 0, Dodge = 1, Pass = 2, Goaling = 3);

const char* TutorialStateName(TutorialState state);

} // namespace Vantoro
