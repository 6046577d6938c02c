#pragma once

#include "engine/animation/StateBehaviour.h"
#include "engine/scene/Component.h"

namespace Vantoro::GoalKeeper {

class GoalKeeperStateMachine;

/// On the dive states of the keeper's animator: leaving one announces the end of the dive.
class GoalkeeperDiveAnimationEvents : public engine::StateBehaviour {
public:
    engine::Ref<GoalKeeperStateMachine> Owner;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
};

} // namespace Vantoro::GoalKeeper
