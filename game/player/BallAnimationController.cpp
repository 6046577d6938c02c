/*
 * Freezes and resumes the ball's animation by switching the Animator component off and on. The
 * animator is looked up on first use, and again whenever the stored reference is empty; both
 * operations do nothing when none is found.
 */
#include "game/player/BallAnimationController.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"

namespace Vantoro {

engine::Animator* BallAnimationController::Animator() {
    if (!_animator) _animator = sceneObject().GetComponentInChildren<engine::Animator>(true);
    return _animator.Get();
}

void BallAnimationController::StopAnimations() {
    if (auto* a = Animator()) a->SetEnabled(false);
}

void BallAnimationController::ContinueAnimations() {
    if (auto* a = Animator()) a->SetEnabled(true);
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::BallAnimationController) {
    using Vantoro::BallAnimationController;
    type.Operation("StopAnimations", &BallAnimationController::StopAnimations);
    type.Operation("ContinueAnimations", &BallAnimationController::ContinueAnimations);
}
