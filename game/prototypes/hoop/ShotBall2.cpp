/*
 * Registers this marker's own ChangeActive, separate from the one on ShotBall.
 */
#include "game/prototypes/hoop/ShotBall2.h"

#include "engine/scene/Reflect.h"

ENGINE_REFLECT(ShotBall2) {
    type.Operation("ChangeActive", &ShotBall2::ChangeActive);
}
