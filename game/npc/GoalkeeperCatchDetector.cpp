/*
 * Turns a ball's contact with the hands' trigger into the owner's OnCatchBall event. The state
 * machine and the ball's physics subscribe to that event, so this component changes nothing
 * itself.
 */
#include "game/npc/GoalkeeperCatchDetector.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "game/npc/GoalKeeperStateMachine.h"

namespace Vantoro::GoalKeeper {

void GoalkeeperCatchDetector::OnStart() {
    if (!_owner) engine::Log::Warning("Owner is not set for GoalkeeperCatchDetector");
}

void GoalkeeperCatchDetector::OnTriggerEnter(engine::Collider& other) {
    const engine::SceneObject& o = other.sceneObject();
    // Either tag counts, so a ball no longer marked as a shot can be caught too.
    if (!o.CompareTag("ShotBall") && !o.CompareTag("Ball")) return;
    GoalKeeperStateMachine* owner = _owner.Get();
    if (owner && !owner->OnCatchBall.Empty()) owner->OnCatchBall.Invoke();
}

} // namespace Vantoro::GoalKeeper

ENGINE_REFLECT(Vantoro::GoalKeeper::GoalkeeperCatchDetector) {
    type.Field("_owner", &Vantoro::GoalKeeper::GoalkeeperCatchDetector::_owner);
}
