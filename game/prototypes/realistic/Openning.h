#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"

#include <memory>

namespace RealisticShootBall {

/// An opening the ball is shot through: a pass celebrates and turns the camera on, once per ball.
class Openning : public engine::Component {
public:
    std::shared_ptr<engine::Template> GoalVFX;
    engine::Ref<engine::SceneObject> VFXSpawnLocation;

    int Passes() const { return _passes; }

    void OnTriggerEnter(engine::Collider& other) override;

private:
    int _passes = 0;
};

} // namespace RealisticShootBall
