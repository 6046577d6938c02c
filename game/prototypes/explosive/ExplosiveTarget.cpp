/*
 * Carries out a single detonation: it hides the meshes, spawns the effect, buzzes the device,
 * shakes the camera, then passes the blast's origin, force and radius to the IEnvironmentalObject
 * components on colliders in range. The object itself outlives the blast by half a second, and
 * _exploded, set before anything else happens, turns further Explode calls in that time into
 * no-ops.
 */
#include "game/prototypes/explosive/ExplosiveTarget.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "game/foundation/Vibrator.h"
#include "game/presentation/BasicCameraShake.h"
#include "game/prototypes/explosive/IEnvironmentalObject.h"

#include <array>

namespace ExplosiveShootBall {

void ExplosiveTarget::Explode() {
    // Two balls in the same half second would blow the barrel up twice.
    if (_exploded) return;
    _exploded = true;
    engine::Log::Infof("Explosive shoot: \"{}\" blew up", sceneObject().name());
    // The object stays in the scene until the delayed Destroy at the end, so hiding its meshes is
    // what makes it vanish at once.
    for (auto* r : sceneObject().GetComponentsInChildren<engine::MeshRenderer>(true))
        r->SetEnabled(false);
    const engine::Vector3 origin = transform().position();
    if (explosionVFX)
        if (auto* vfx = engine::Instantiate(*explosionVFX, origin, engine::Quaternion::identity()))
            engine::Destroy(vfx, 2.0f);
    CommonUI::Vibrator::Vibrate(int64_t{0});
    // The routine is started on the shake component, so a shake set longer than half a second does
    // not depend on this object still existing.
    if (auto* shake = engine::FindObjectOfType<Vantoro::BasicCameraShake>())
        shake->StartRoutine(shake->ShakeCamera(cameraShakeDuration, cameraShakeMagnitude));

    // A blast reaches at most maxAffectedColliders (50) colliders. Only the first n slots are
    // filled and the rest stay null, so the loop must stop at n.
    std::array<engine::Collider*, maxAffectedColliders> hits{};
    const int n = engine::Physics::OverlapSphereNonAlloc(origin, explosionRadius, hits);
    for (int i = 0; i < n; ++i) {
        engine::SceneObject& o = hits[static_cast<size_t>(i)]->sceneObject();
        // The interface is not a component type, so it is found by casting each component; those
        // already being destroyed are skipped.
        for (const auto& c : o.components())
            if (auto* env = dynamic_cast<IEnvironmentalObject*>(c.get()); env && !c->IsDestroying())
                env->OnExplosion(origin, explosionForce, explosionRadius);
    }
    engine::Destroy(&sceneObject(), 0.5f);
}

} // namespace ExplosiveShootBall

ENGINE_REFLECT(ExplosiveShootBall::ExplosiveTarget) {
    using ExplosiveShootBall::ExplosiveTarget;
    type.Field("explosionVFX", &ExplosiveTarget::explosionVFX);
    type.Field("explosionRadius", &ExplosiveTarget::explosionRadius);
    type.Field("explosionForce", &ExplosiveTarget::explosionForce);
    type.Field("cameraShakeDuration", &ExplosiveTarget::cameraShakeDuration);
    type.Field("cameraShakeMagnitude", &ExplosiveTarget::cameraShakeMagnitude);
    type.Operation("Explode", &ExplosiveTarget::Explode);
}
