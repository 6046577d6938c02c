#pragma once

#include "engine/scene/Component.h"

namespace Vantoro::GoalKeeper {

class GoalKeeperStateMachine;

/// Names the keeper a ball sensor belongs to; it has no behaviour of its own.
class GoalkeeperBallDetector : public engine::Component {
public:
    engine::Ref<GoalKeeperStateMachine> Owner;
};

} // namespace Vantoro::GoalKeeper
