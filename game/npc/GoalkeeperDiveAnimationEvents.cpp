/*
 * Ties the end of the dive to the animator: leaving the animation state broadcasts
 * DiveAnimationEnded on the event bus.
 */
#include "game/npc/GoalkeeperDiveAnimationEvents.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "game/foundation/EventManager.h"
#include "game/npc/DiveAnimationEnded.h"
#include "game/npc/GoalKeeperStateMachine.h"

namespace Vantoro::GoalKeeper {

void GoalkeeperDiveAnimationEvents::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    Owner = engine::FindObjectOfType<GoalKeeperStateMachine>();
}

void GoalkeeperDiveAnimationEvents::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    // Sent on every exit, including one cut short by another transition, and it carries only
    // default data.
    CommonUI::EventManager::Broadcast<DiveAnimationEnded>();
}

} // namespace Vantoro::GoalKeeper

ENGINE_REFLECT(Vantoro::GoalKeeper::GoalkeeperDiveAnimationEvents) {}
