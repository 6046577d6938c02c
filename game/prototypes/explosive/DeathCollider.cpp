/*
 * Tells the game manager when a collider tagged Wall or Explosive enters the trigger. Other tags
 * are ignored, and without a manager nothing happens.
 */
#include "game/prototypes/explosive/DeathCollider.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "game/prototypes/explosive/GameManager.h"

namespace ExplosiveShootBall {

void DeathCollider::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Wall") && !other.CompareTag("Explosive")) return;
    if (auto* gm = GameManager::instance.Get()) gm->PlayerHitTheWall();
}

} // namespace ExplosiveShootBall

ENGINE_REFLECT(ExplosiveShootBall::DeathCollider) {}
