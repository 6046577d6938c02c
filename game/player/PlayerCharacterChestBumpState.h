#pragma once

#include "engine/animation/StateBehaviour.h"

/// On the chest-bump state of the footballer's animator: when the catch animation is left, the
/// footballer faces straight down the pitch again and the ball sits straight in his holder.
class PlayerCharacterChestBumpState : public engine::StateBehaviour {
public:
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
    /// Sets the caught ball straight in the holder (it keeps the turn of the catch until then).
    static void StraightenBall();
};
