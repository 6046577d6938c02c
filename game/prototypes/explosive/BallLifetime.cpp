/*
 * Ends a ball in two stages: Destroyer schedules EndOfLife, which turns the sphere collider off
 * and destroys the object after a further delay, about 7 seconds in all with the defaults.
 */
#include "game/prototypes/explosive/BallLifetime.h"

#include "engine/physics/SphereCollider.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

namespace ExplosiveShootBall {

void BallLifetime::Destroyer() {
    // A repeated call leaves a pending countdown as it is.
    if (!IsInvoking("EndOfLife")) Invoke("EndOfLife", ballLifetime);
}

void BallLifetime::EndOfLife() {
    if (auto* sphere = GetComponent<engine::SphereCollider>()) sphere->SetEnabled(false);
    engine::Destroy(&sceneObject(), removalDelay);
}

} // namespace ExplosiveShootBall

ENGINE_REFLECT(ExplosiveShootBall::BallLifetime) {
    using ExplosiveShootBall::BallLifetime;
    type.Field("ballLifetime", &BallLifetime::ballLifetime);
    type.Operation("Destroyer", &BallLifetime::Destroyer);
    type.Operation("EndOfLife", &BallLifetime::EndOfLife);
}
