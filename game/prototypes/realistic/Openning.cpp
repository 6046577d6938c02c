/*
 * Handles a tagged ball passing through the opening: it counts the pass, spawns a short-lived
 * effect, vibrates and asks the GameManager to turn the camera. The effect and the manager are
 * both optional, and the pass counts without them.
 */
#include "game/prototypes/realistic/Openning.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "game/foundation/Vibrator.h"
#include "game/prototypes/realistic/GameManager.h"

namespace RealisticShootBall {

void Openning::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Ball")) return;
    ++_passes;
    engine::Log::Infof("Realistic hoop: through the opening ({})", _passes);
    if (GoalVFX) {
        // Without a spawn location the effect appears at the opening itself.
        const engine::Vector3 at =
            VFXSpawnLocation ? VFXSpawnLocation->transform().position() : transform().position();
        if (auto* vfx = engine::Instantiate(*GoalVFX, at, engine::Quaternion::identity()))
            engine::Destroy(vfx, 3.0f);
    }
    CommonUI::Vibrator::Vibrate(int64_t{0});
    if (auto* gm = GameManager::instance.Get()) gm->TurnCamera();
    // Removing the tag is what limits a ball to one pass: on re-entry it fails the check at the
    // top.
    other.sceneObject().SetTag("Untagged");
}

} // namespace RealisticShootBall

ENGINE_REFLECT(RealisticShootBall::Openning) {
    using RealisticShootBall::Openning;
    type.Field("GoalVFX", &Openning::GoalVFX);
    type.Field("VFXSpawnLocation", &Openning::VFXSpawnLocation);
}
