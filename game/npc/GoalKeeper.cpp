/*
 * Registers the keeper's marker component for reflection, with no fields.
 */
#include "game/npc/GoalKeeper.h"

#include "engine/scene/Reflect.h"

ENGINE_REFLECT(Vantoro::GoalKeeper::GoalKeeper) {}
