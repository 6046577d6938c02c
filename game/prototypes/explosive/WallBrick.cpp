/*
 * Frees a brick at its first blast and then removes it in two timed steps, collider first and
 * object second. Later blasts push the loose brick again but do not restart the removal.
 */
#include "game/prototypes/explosive/WallBrick.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

namespace ExplosiveShootBall {

void WallBrick::OnExplosion(engine::Vector3 origin, float force, float explosionRadius) {
    auto* body = GetComponent<engine::Rigidbody>();
    if (!_loose) {
        _loose = true;
        // Must precede the push below, because a kinematic body ignores forces.
        if (body) body->isKinematic = false;
        sceneObject().SetTag("Untagged");
        transform().SetParent(nullptr, true);
        Invoke("RemoveBrick", removalDelay);
    }
    if (body) {
        body->WakeUp();
        body->AddExplosionForce(force, origin, explosionRadius);
    }
}

void WallBrick::RemoveBrick() {
    // Without its box the brick can sink through what it lay on; the object goes 5 + 3 = 8 seconds
    // after the first blast.
    if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    engine::Destroy(&sceneObject(), destroyDelay);
}

} // namespace ExplosiveShootBall

ENGINE_REFLECT(ExplosiveShootBall::WallBrick) {
    type.Operation("RemoveBrick", &ExplosiveShootBall::WallBrick::RemoveBrick);
}
