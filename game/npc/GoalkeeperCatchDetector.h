#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"

namespace Vantoro::GoalKeeper {

class GoalKeeperStateMachine;

/// The keeper's hands: a ball touching them is caught.
class GoalkeeperCatchDetector : public engine::Component {
public:
    engine::Ref<GoalKeeperStateMachine> _owner;

    GoalKeeperStateMachine* Owner() const { return _owner.Get(); }

    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace Vantoro::GoalKeeper
