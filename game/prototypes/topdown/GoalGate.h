#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"

#include <memory>

namespace TopDownShootBall {

/// A gate on the level: a ball passing through scores; whatever enters makes it sink and vanish.
class GoalGate : public engine::Component {
public:
    std::shared_ptr<engine::Template> GoalVFX;
    engine::Ref<engine::SceneObject> VFXSpawnLocation;
    /// Sinking speed once passed, units per second.
    float dropSpeed = 3;

    bool IsDropping() const { return _canDrop; }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnUpdate() override;

private:
    bool _canDrop = false;
};

} // namespace TopDownShootBall
