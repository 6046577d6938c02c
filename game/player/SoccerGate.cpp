/*
 * Reports a goal to the game manager when an object tagged "ShotBall" enters the trigger, at most
 * once per gate.
 */
#include "game/player/SoccerGate.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "game/match/GameManager.h"

namespace Vantoro {

void SoccerGate::OnTriggerEnter(engine::Collider& other) {
    if (!other.sceneObject().CompareTag("ShotBall") || _isPlayerGoaled) return;
    // Set before the call, so another entry during or after it is turned away.
    _isPlayerGoaled = true;
    if (auto* gm = GameManager::Instance()) gm->PlayerGoaled();
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::SoccerGate) {}
