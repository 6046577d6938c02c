/*
 * Announces a shot ball that enters the volume; colliders with other tags are ignored.
 */
#include "game/player/GoalTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"

namespace Vantoro {

void GoalTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.sceneObject().CompareTag("ShotBall")) return;
    if (!OnCollidedWithBall.Empty()) OnCollidedWithBall.Invoke();
    // Comes after the event, so listeners are called before the object goes inactive.
    sceneObject().SetActive(false);
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::GoalTrigger) {
    type.Field("OnCollidedWithBall", &Vantoro::GoalTrigger::OnCollidedWithBall);
}
