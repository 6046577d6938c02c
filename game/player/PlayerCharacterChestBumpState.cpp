/*
 * Undoes the turn left by the chest bump as its animator state is left.
 */
#include "game/player/PlayerCharacterChestBumpState.h"

#include "engine/animation/Animator.h"
#include "engine/scene/Reflect.h"
#include "game/player/Ball.h"

void PlayerCharacterChestBumpState::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&,
                                                int) {
    // The animator's parent is the one turned, not the animator's own object; without a parent
    // only the ball is straightened.
    if (engine::Transform* footballer = animator.transform().parent())
        footballer->SetRotation(engine::Quaternion::identity());
    StraightenBall();
}

void PlayerCharacterChestBumpState::StraightenBall() {
    if (Vantoro::Ball* ball = Vantoro::Ball::Instance())
        ball->transform().SetLocalRotation(engine::Quaternion::identity());
}

ENGINE_REFLECT(PlayerCharacterChestBumpState) {}
