/*
 * Moves the rig each frame for as long as GameManager's PlayerCanMove is true; with no manager it
 * stands still.
 */
#include "game/prototypes/explosive/PlayerMover.h"

#include "engine/core/Time.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/prototypes/explosive/GameManager.h"

namespace ExplosiveShootBall {

void PlayerMover::OnUpdate() {
    auto* gm = GameManager::instance.Get();
    if (!gm || !gm->PlayerCanMove) return;
    // Frame time makes the speed units per second: 5 over a 0.02 s frame is a step of 0.1.
    transform().SetPosition(transform().position() +
                            transform().forward() * (movementSpeed * engine::Time::deltaTime()));
}

} // namespace ExplosiveShootBall

ENGINE_REFLECT(ExplosiveShootBall::PlayerMover) {
    type.Field("movementSpeed", &ExplosiveShootBall::PlayerMover::movementSpeed);
}
