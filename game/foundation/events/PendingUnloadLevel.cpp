/*
 * Registers the empty unload event with engine reflection, exposing no operations.
 */
#include "game/foundation/events/PendingUnloadLevel.h"

#include "engine/scene/Reflect.h"

ENGINE_REFLECT(CommonUI::Events::PendingUnloadLevel) {}
