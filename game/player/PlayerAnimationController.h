#pragma once

#include "engine/animation/Animator.h"
#include "engine/scene/Component.h"
#include "game/player/PlayerAnimationState.h"

namespace Vantoro {

class PlayerMovement;
class NpcBallCatcher;

/// Turns the animation requests of a footballer's carrier and receiver controls into the parameters
/// of his character's animator.
class PlayerAnimationController : public engine::Component {
public:
    static inline const int IsRunningBool = engine::Animator::StringToHash("Is Running");
    static inline const int IsWaitingBool = engine::Animator::StringToHash("Is Waiting");
    static inline const int ShootTrigger = engine::Animator::StringToHash("Shoot");
    static inline const int ChestBumpTrigger = engine::Animator::StringToHash("Chest Bump");
    static inline const int FinalShootTrigger = engine::Animator::StringToHash("Final Shoot");

    /// Sets the parameters of a state once; a repeated request changes nothing.
    void SetAnimationState(PlayerAnimationState animationState);
    void OnAnimationStateChangeListener(PlayerAnimationState animationState) {
        SetAnimationState(animationState);
    }
    /// Switches the animator off (the ragdoll takes over).
    void StopAnimator();
    /// A skin put a new model on: its animator plays the current state from now on.
    void OnSkinModelChanged();
    void SetAnimationSpeed(float speed);

    PlayerAnimationState CurrentAnimationState() const { return _currentAnimationState; }
    engine::Animator* GetAnimator() const { return _animator.Get(); }

    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Animator> _animator;
    engine::Ref<PlayerMovement> _playerMovement;
    engine::Ref<NpcBallCatcher> _npcBallCatcher;
    PlayerAnimationState _currentAnimationState = PlayerAnimationState::Idle;
};

} // namespace Vantoro
