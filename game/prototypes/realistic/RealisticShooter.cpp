/*
 * Registers the shared shooter fields; all behaviour comes from ShooterBase.
 */
#include "game/prototypes/realistic/RealisticShooter.h"

#include "engine/scene/Reflect.h"

ENGINE_REFLECT(RealisticShootBall::RealisticShooter) {
    ReflectShooterFields(type);
}
