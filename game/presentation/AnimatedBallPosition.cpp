/*
 * Registers the marker component with reflection; it has no fields to expose.
 */
#include "game/presentation/AnimatedBallPosition.h"

#include "engine/scene/Reflect.h"

ENGINE_REFLECT(Vantoro::AnimatedBallPosition) {}
