#pragma once

#include "engine/core/EnumNames.h"

namespace engine {

/// Whether a query hits trigger colliders: as Physics::queriesHitTriggers says, never, or always.
ENGINE_ENUM(QueryTriggerInteraction, UseGlobal = 0, Ignore = 1, Collide = 2);

} // namespace engine
