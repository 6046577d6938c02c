#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneEvent.h"

namespace Vantoro {

/// A volume in the goal: the first shot ball entering it raises OnCollidedWithBall and switches the
/// trigger's object off.
class GoalTrigger : public engine::Component {
public:
    /// Wired in the scene (or by code through its listeners).
    engine::SceneEvent OnCollidedWithBall;

    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace Vantoro
