#pragma once

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"

namespace ExplosiveShootBall {

/// On a shot ball: a hard enough hit on an explosive sets it off.
class BallCollider : public engine::Component {
public:
    /// Squared speed the ball must exceed (150: about 12.25 units per second).
    float impactForceThreshold = 150;

    void OnStart() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Ref<engine::Rigidbody> _rigidbody;
};

} // namespace ExplosiveShootBall
