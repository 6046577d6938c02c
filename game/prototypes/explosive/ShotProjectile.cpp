/*
 * Turns the pivot toward the pointer each frame and fires on a press that is not over the
 * interface. Aim runs before Fire because the new projectile copies the pivot's position and
 * rotation, so a press shoots where the pointer is in that same frame. Fire asks GameManager
 * whether the supply is spent and reports each shot back to it; with no manager nothing limits the
 * shots.
 */
#include "game/prototypes/explosive/ShotProjectile.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneLoader.h"
#include "game/prototypes/explosive/BallLifetime.h"
#include "game/prototypes/explosive/GameManager.h"
#include "game/prototypes/hoop/ShotBall.h"

#include <cmath>

namespace ExplosiveShootBall {

void ShotProjectile::OnStart() {
    if (!_projectilePivot || !_fpsCamera || !_projectileTemplate)
        engine::Log::Error("ShotProjectile needs _projectilePivot, _fpsCamera and _projectileTemplate; "
                           "the cannon does not fire");
}

void ShotProjectile::OnUpdate() {
    // The template is not checked here: without it the pivot still aims, and Fire returns early.
    if (!_projectilePivot || !_fpsCamera) return;
    Aim();
    if (engine::Input::GetMouseButtonDown(0) && !engine::Input::IsPointerOverInterface()) Fire();
}

void ShotProjectile::Aim() {
    const engine::Ray ray = _fpsCamera->ScreenPointToRay(engine::Input::mousePosition());
    // The world origin is the fallback when the ray runs parallel to the aim plane or meets it
    // only behind the camera (negative t).
    engine::Vector3 target = engine::Vector3::zero();
    // The aim plane is z = 0, facing +z through the origin.
    if (std::abs(ray.direction.z) > 1e-6f) {
        // Solves origin.z + t * direction.z = 0: from z = -10 with direction.z = 0.5, t is 20.
        const float t = -ray.origin.z / ray.direction.z;
        if (t >= 0) target = ray.GetPoint(t);
    }
    _projectilePivot->LookAt(target);
}

void ShotProjectile::Fire() {
    if (!_projectileTemplate) return;
    auto* gm = GameManager::instance.Get();
    if (gm && gm->PlayerOutOfBalls) return; // the supply is spent (or the run is over)
    engine::SceneObject* projectile =
        engine::Instantiate(*_projectileTemplate, _projectilePivot->position(), _projectilePivot->rotation());
    if (!projectile) return; // the loader has logged why
    projectile->AddComponent<ShotBall>();
    auto* body = projectile->GetComponent<engine::Rigidbody>();
    // The push needs a body, so a template that has none gets one here.
    if (!body) body = projectile->AddComponent<engine::Rigidbody>();
    // An impulse acts once and changes speed by force over mass, so a heavier projectile leaves
    // more slowly under the same _projectileForce.
    body->AddForce(projectile->transform().forward() * _projectileForce, engine::ForceMode::Impulse);
    if (auto* life = projectile->GetComponent<BallLifetime>()) life->Destroyer();
    // Reported last, so a failed spawn costs no ball.
    if (gm) gm->BallShot();
}

} // namespace ExplosiveShootBall

ENGINE_REFLECT(ExplosiveShootBall::ShotProjectile) {
    using ExplosiveShootBall::ShotProjectile;
    type.Field("_projectilePivot", &ShotProjectile::_projectilePivot);
    type.Field("_fpsCamera", &ShotProjectile::_fpsCamera);
    type.Field("_projectileTemplate", &ShotProjectile::_projectileTemplate);
    type.Field("_projectileForce", &ShotProjectile::_projectileForce);
}
