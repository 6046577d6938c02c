/*
 * Reports the loss to the GameManager when a collider enters whose own object carries the RedLine
 * tag; entries by other colliders are ignored.
 */
#include "game/prototypes/topdown/LoseDetector.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "game/prototypes/topdown/GameManager.h"

namespace TopDownShootBall {

void LoseDetector::OnTriggerEnter(engine::Collider& other) {
    if (!other.sceneObject().CompareTag("RedLine")) return;
    if (auto* gm = GameManager::instance()) gm->PlayerLost();
}

} // namespace TopDownShootBall

ENGINE_REFLECT(TopDownShootBall::LoseDetector) {}
