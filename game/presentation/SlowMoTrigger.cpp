/*
 * When a collider tagged Player enters, asks for slow motion and then tells the game manager that
 * the final shoot area is reached; either step is skipped if its instance is absent.
 */
#include "game/presentation/SlowMoTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "game/match/GameManager.h"
#include "game/presentation/SlowMo.h"

namespace Vantoro {

void SlowMoTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.sceneObject().CompareTag("Player")) return;
    if (auto* slowMo = SlowMo::Instance()) slowMo->DoSlowMoShoot();
    if (auto* gm = GameManager::Instance()) gm->PlayerIsInFinalShootArea();
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::SlowMoTrigger) {}
