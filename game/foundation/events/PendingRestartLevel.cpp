/*
 * Registers the empty restart event with engine reflection, exposing no operations.
 */
#include "game/foundation/events/PendingRestartLevel.h"

#include "engine/scene/Reflect.h"

ENGINE_REFLECT(CommonUI::Events::PendingRestartLevel) {}
