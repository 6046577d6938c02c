#pragma once

#include "engine/scene/Component.h"

namespace ExplosiveShootBall {

/// Drives the rig forward along its own axis while the match lets it move.
class PlayerMover : public engine::Component {
public:
    float movementSpeed = 5;

    void OnUpdate() override;
};

} // namespace ExplosiveShootBall
