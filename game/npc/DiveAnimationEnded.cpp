/*
 * Registers the event type with reflection; it has no fields to list.
 */
#include "game/npc/DiveAnimationEnded.h"

#include "engine/scene/Reflect.h"

ENGINE_REFLECT(Vantoro::GoalKeeper::DiveAnimationEnded) {}
