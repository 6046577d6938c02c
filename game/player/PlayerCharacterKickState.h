#pragma once

#include "engine/animation/StateBehaviour.h"

/// On the kick state of the footballer's animator: a kick that is left before its release (another
/// state cut it short) still launches the ball as it is left, so a started kick never keeps the ball.
class PlayerCharacterKickState : public engine::StateBehaviour {
public:
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
};
