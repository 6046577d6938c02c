/*
 * Registers ChangeActive by name; the flag it sets is never cleared.
 */
#include "game/prototypes/hoop/ShotBall.h"

#include "engine/scene/Reflect.h"

ENGINE_REFLECT(ShotBall) {
    type.Operation("ChangeActive", &ShotBall::ChangeActive);
}
