#include "game/player/PlayerAnimationController.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "game/npc/NpcBallCatcher.h"
#include "game/player/ActiveComponentsBelow.h"
#include "game/player/PlayerMovement.h"

namespace Vantoro {

namespace {
// Found by its registered name: this needs nothing of the carrier control but its header.
PlayerMovement* FindPlayerMovement(const engine::SceneObject& o) {
    return static_cast<PlayerMovement*>(o.GetComponent("Vantoro::PlayerMovement"));
}
} // namespace

void PlayerAnimationController::OnCreate() {
    _animator = FirstActiveComponentBelow<engine::Animator>(sceneObject());
    _playerMovement = FindPlayerMovement(sceneObject());
    _npcBallCatcher = GetComponent<NpcBallCatcher>();
    if (_playerMovement)
        _playerMovement->OnAnimationStateChange.Add(
            this, &PlayerAnimationController::OnAnimationStateChangeListener);
    if (_npcBallCatcher)
        _npcBallCatcher->OnStateChange.Add(this, &PlayerAnimationController::OnAnimationStateChangeListener);
}

void PlayerAnimationController::OnDestroy() {
    if (_playerMovement)
        _playerMovement->OnAnimationStateChange.Remove(
            this, &PlayerAnimationController::OnAnimationStateChangeListener);
    if (_npcBallCatcher)
        _npcBallCatcher->OnStateChange.Remove(this,
                                              &PlayerAnimationController::OnAnimationStateChangeListener);
}

void PlayerAnimationController::SetAnimationState(PlayerAnimationState animationState) {
    if (!_animator) {
        // A model put in later: the last direct child tagged as the character's model.
        for (engine::Transform* child : transform().children())
            if (child->sceneObject().CompareTag("CharacterGFX"))
                _animator = child->sceneObject().GetComponent<engine::Animator>();
    }
    if (animationState == _currentAnimationState) return;
    _currentAnimationState = animationState;
    engine::Animator* a = _animator.Get();
    if (!a) return;
    switch (animationState) {
    case PlayerAnimationState::Idle:
        a->SetBool(IsRunningBool, false);
        a->SetBool(IsWaitingBool, false);
        break;
    case PlayerAnimationState::Running:
        a->SetBool(IsRunningBool, true);
        a->SetBool(IsWaitingBool, false);
        break;
    case PlayerAnimationState::Shooting:
        a->SetBool(IsRunningBool, false);
        // A catch's chest bump that has not started yet (the animator was still blending) would
        // otherwise play after the kick had begun and cut it off before the ball leaves the foot.
        a->ResetTrigger(ChestBumpTrigger);
        a->SetTrigger(ShootTrigger);
        break;
    case PlayerAnimationState::WaitingForBall:
        a->SetBool(IsRunningBool, false);
        a->SetBool(IsWaitingBool, true);
        break;
    case PlayerAnimationState::ChestBumping:
        a->SetBool(IsWaitingBool, false);
        a->SetTrigger(ChestBumpTrigger);
        break;
    case PlayerAnimationState::FinalShoot:
        a->SetBool(IsRunningBool, false);
        a->SetTrigger(FinalShootTrigger);
        break;
    }
}

void PlayerAnimationController::OnSkinModelChanged() {
    _animator = FirstActiveComponentBelow<engine::Animator>(sceneObject());
    PlayerAnimationState state = _currentAnimationState;
    // Played again on the new animator, which starts from its entry state.
    _currentAnimationState =
        state == PlayerAnimationState::Idle ? PlayerAnimationState::Running : PlayerAnimationState::Idle;
    SetAnimationState(state);
}

void PlayerAnimationController::StopAnimator() {
    if (_animator) _animator->SetEnabled(false);
}

void PlayerAnimationController::SetAnimationSpeed(float speed) {
    if (_animator) _animator->speed = speed;
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::PlayerAnimationController) {
    using Vantoro::PlayerAnimationController;
    type.Operation("SetAnimationState", &PlayerAnimationController::SetAnimationState);
    type.Operation("StopAnimator", &PlayerAnimationController::StopAnimator);
    type.Operation("OnSkinModelChanged", &PlayerAnimationController::OnSkinModelChanged);
    type.Operation("SetAnimationSpeed", &PlayerAnimationController::SetAnimationSpeed);
}
