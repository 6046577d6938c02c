/*
 * Calls the game manager's FinalShot when an object tagged "ShotBall" enters the trigger; other
 * objects, or a missing manager, have no effect.
 */
#include "game/player/ShootingPoint.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "game/match/GameManager.h"

namespace Vantoro {

void ShootingPoint::OnTriggerEnter(engine::Collider& other) {
    if (!other.sceneObject().CompareTag("ShotBall")) return;
    if (auto* gm = GameManager::Instance()) gm->FinalShot();
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::ShootingPoint) {}
