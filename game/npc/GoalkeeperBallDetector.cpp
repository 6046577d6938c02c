/*
 * Registers the ball sensor's link to its keeper, the Owner field.
 */
#include "game/npc/GoalkeeperBallDetector.h"

#include "engine/scene/Reflect.h"
#include "game/npc/GoalKeeperStateMachine.h"

ENGINE_REFLECT(Vantoro::GoalKeeper::GoalkeeperBallDetector) {
    type.Field("Owner", &Vantoro::GoalKeeper::GoalkeeperBallDetector::Owner);
}
