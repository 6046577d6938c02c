/*
 * Registers the component type alone; it has no fields or operations.
 */
#include "game/presentation/SlowMotionManager.h"

#include "engine/scene/Reflect.h"

ENGINE_REFLECT(Vantoro::SlowMotionManager) {}
