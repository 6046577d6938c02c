/*
 * Reacts to whatever enters the gate: a ball scores and is used up, while any other collider only
 * makes the gate sink. The first entry switches the gate's colliders off and sets _canDrop, which
 * blocks later entries and lets OnUpdate lower the gate until its delayed destruction.
 */
#include "game/prototypes/topdown/GoalGate.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "game/foundation/Vibrator.h"
#include "game/prototypes/topdown/Ball.h"
#include "game/prototypes/topdown/GameManager.h"

namespace TopDownShootBall {

void GoalGate::OnTriggerEnter(engine::Collider& other) {
    // A passed gate takes no further entries (two balls may reach it in the same physics step), so
    // it never counts twice while it sinks.
    if (_canDrop) return;
    Ball* ball = other.sceneObject().GetComponent<Ball>();
    // The ball component may sit on the rigidbody's object rather than on the collider's own, so
    // both are searched.
    if (!ball && other.attachedRigidbody()) ball = other.attachedRigidbody()->GetComponent<Ball>();
    // A ball already on its way out scores nothing, yet the gate still drops.
    if (ball && !ball->IsDestroying() && !ball->sceneObject().IsDestroying()) {
        if (GoalVFX) {
            const engine::Vector3 at =
                VFXSpawnLocation ? VFXSpawnLocation->transform().position() : transform().position();
            if (auto* fx = engine::Instantiate(*GoalVFX, at, engine::Quaternion::identity()))
                engine::Destroy(fx, 3.0f);
        }
        CommonUI::Vibrator::Vibrate(static_cast<int64_t>(CommonUI::Vibrator::defaultVibrationMilliseconds));
        if (auto* gm = GameManager::instance()) gm->PlayerScored();
        ball->Destroyer();
    }
    for (auto* c : GetComponents<engine::Collider>())
        c->SetEnabled(false);
    // At the default dropSpeed of 3, five seconds sink the gate about 15 units before it goes.
    engine::Destroy(&sceneObject(), 5.0f);
    _canDrop = true;
}

void GoalGate::OnUpdate() {
    if (!_canDrop) return;
    transform().Translate(engine::Vector3::down() * (dropSpeed * engine::Time::deltaTime()),
                          engine::Space::Self);
}

} // namespace TopDownShootBall

ENGINE_REFLECT(TopDownShootBall::GoalGate) {
    using TopDownShootBall::GoalGate;
    type.Field("GoalVFX", &GoalGate::GoalVFX);
    type.Field("VFXSpawnLocation", &GoalGate::VFXSpawnLocation);
    type.Field("dropSpeed", &GoalGate::dropSpeed);
}
