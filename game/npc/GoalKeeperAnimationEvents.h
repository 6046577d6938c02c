#pragma once

#include "engine/scene/Component.h"

namespace Vantoro::GoalKeeper {

class GoalKeeperStateMachine;

/// On the keeper's model: hands the animator's IK and root-motion passes and the clips' return to
/// idle over to the brain.
class GoalKeeperAnimationEvents : public engine::Component {
public:
    engine::Ref<GoalKeeperStateMachine> Owner;

    void GoToIdleState();

    void OnStart() override;
    void OnAnimatorIK(int layerIndex) override;
    void OnAnimatorMove() override;
};

} // namespace Vantoro::GoalKeeper
