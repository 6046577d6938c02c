/*
 * Launches a still pending kick when its animator state is left.
 */
#include "game/player/PlayerCharacterKickState.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"
#include "game/player/PlayerAnimationEvents.h"

void PlayerCharacterKickState::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&,
                                           int) {
    auto* events = animator.GetComponent<Vantoro::PlayerAnimationEvents>();
    if (!events || events->OnPlayerHasShotTheBall.Empty()) return; // released, or never armed
    engine::Log::Warningf("{}: the kick was cut short before its release; the ball is launched now",
                          animator.sceneObject().name());
    // Going through the normal release also empties the event, so a release arriving later cannot
    // launch the ball twice.
    events->OnPlayerShoot();
}

ENGINE_REFLECT(PlayerCharacterKickState) {}
