#pragma once

#include "engine/animation/Animator.h"
#include "game/foundation/fsm/State.h"

namespace Vantoro::GoalKeeper {

class GoalKeeperStateMachine;

/// What every goalkeeper state shares: its brain, the animator, and the feet and hands IK.
class GoalkeeperBaseState : public CommonUI::FSM::State {
public:
    void Enter() override;
    void Tick() override {}
    void Exit() override {}
    /// Foot IK at full weight.
    void AnimatorIK(int layerIndex) override;
    /// The animator's root motion, applied to the keeper's body.
    void AnimatorMove() override;
    virtual engine::Animator* Animator();

    GoalKeeperStateMachine* Owner();
    void HandleFootIK(float weight);
    void HandleHandIK(float weight);

protected:
    /// Moves the keeper's body (not his model) by the animator's root travel, so the model never
    /// drifts off the body, its colliders and its mover.
    void ApplyRootMotion();

private:
    GoalKeeperStateMachine* _owner = nullptr;
};

} // namespace Vantoro::GoalKeeper
