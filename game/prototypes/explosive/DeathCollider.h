#pragma once

#include "engine/scene/Component.h"

namespace ExplosiveShootBall {

/// The rig's hull: a wall brick or an explosive inside its volume ends the run.
class DeathCollider : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace ExplosiveShootBall
