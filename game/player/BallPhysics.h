#pragma once

#include "engine/core/Event.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"

#include <memory>

namespace Vantoro {

class BallAnimationController;

/// The ball's flight: the launch, where and when it lands, the catch move, the goalkeeper's catch
/// and the play-zone test.
class BallPhysics : public engine::Component {
public:
    /// Raised at each launch with the launch point and the landing point.
    engine::Event<engine::Vector3, engine::Vector3> BallLaunched;

    /// Launch velocity in the ball's own axes (x sideways, y up, z forward); the aim rewrites it.
    engine::Vector3 shootForce{0, 2.4f, 21};
    float maxSpeed = 10;
    float maxAirTime = 4;
    float maxAltitudeIncrease = 4;
    std::shared_ptr<engine::Template> goalVFX;

    float MaxSpeed() const { return maxSpeed; }
    float MaxAirTime() const { return maxAirTime; }
    bool IsBallCaught() const { return _isBallCaught; }
    engine::Vector3 Velocity() const;
    engine::Vector3 Destination() const;
    engine::Vector3 ShootForce() const { return shootForce; }
    void SetShootForce(engine::Vector3 f) { shootForce = f; }

    void Shoot();
    void Handle_OnCatchBall();
    engine::Routine MoveTowards(engine::Transform* destination);
    engine::Vector3 CurrentBallPosition() const;
    float FlightDuration() const;
    float ShootDistnce() const;
    /// Offset in world axes of a ball launched with shootForce after t seconds (negated for t < 0).
    engine::Vector3 BallPositionAt(float t) const;

    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;
    void OnPhysicsStep() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void CheckForMotion();

    bool _isBallCaught = false;
    engine::Ref<BallAnimationController> _ballAnimationController;
    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Vector3 _currentMaxHeight{};
    engine::Vector3 _lastBallPosition{};
    float _ballConstraint = 6;
};

} // namespace Vantoro
