#pragma once

#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "game/player/GoalMouth.h"

namespace Vantoro {

class GoalTrigger;

/// The goal the goalkeeper defends: its opening and the trigger behind it.
class Goal : public engine::Component {
public:
    const Vantoro::GoalMouth& GetGoalMouth() const { return _goalMouth; }
    void SetGoalMouth(const Vantoro::GoalMouth& goalMouth) { _goalMouth = goalMouth; }
    Vantoro::GoalTrigger* GetGoalTrigger() const { return _goalTrigger.Get(); }
    void SetGoalTrigger(Vantoro::GoalTrigger* goalTrigger) { _goalTrigger = goalTrigger; }
    /// World x of the top-left corner minus that of the top-right one (0 while a corner is missing).
    float GoalWidth() const;

    /// Strictly inside the opening, in the goal's own frame, between the bottom-right and the top-left
    /// corners; `from` plays no part. False while a corner is missing.
    bool IsPositionWithinGoalMouth(engine::Vector3 from, engine::Vector3 position) const;

    /// Registers the scene-set fields, which stay private to code.
    static void Reflect(engine::TypeBuilder<Goal>& type);

private:
    Vantoro::GoalMouth _goalMouth;
    engine::Ref<Vantoro::GoalTrigger> _goalTrigger;
};

} // namespace Vantoro
