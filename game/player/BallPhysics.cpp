/*
 * Launches the ball from shootForce, predicts its landing from the same vector and gravity, and
 * watches its motion on each physics step. Shoot hands the body to the simulation, while
 * Handle_OnCatchBall and MoveTowards take it back by making it kinematic. CheckForMotion compares
 * the position with that of the step before to pause or resume the animation and to report a ball
 * outside the play zone.
 */
#include "game/player/BallPhysics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/match/GameManager.h"
#include "game/player/BallAnimationController.h"
#include "game/presentation/SoundManager.h"

namespace Vantoro {

namespace {
float GravityY() {
    return engine::Physics::gravity().y;
}
} // namespace

void BallPhysics::OnCreate() {
    _rigidbody = GetComponent<engine::Rigidbody>();
    _ballAnimationController = GetComponent<BallAnimationController>();
    _currentMaxHeight.y = transform().position().y;
}

void BallPhysics::OnStart() {
    _isBallCaught = false;
    // Starting from the present position makes an unmoved ball count as still on its first physics
    // step.
    _lastBallPosition = transform().position();
    // Without a game manager the member's default of 6 stays as the limit.
    if (auto* gm = GameManager::Instance()) _ballConstraint = gm->ballConstraint;
}

void BallPhysics::OnDisable() {
    if (_ballAnimationController) _ballAnimationController->ContinueAnimations();
    if (_rigidbody) _rigidbody->SetVelocity({0, 0, 0});
}

engine::Vector3 BallPhysics::Velocity() const {
    return _rigidbody ? _rigidbody->velocity() : engine::Vector3{};
}

float BallPhysics::FlightDuration() const {
    return shootForce.y * -2.0f / GravityY();
}

// Flight time multiplied by forward speed: about 0.49 s at z = 21 gives some 10.3 units.
float BallPhysics::ShootDistnce() const {
    return shootForce.y * -2.0f / GravityY() * shootForce.z;
}

engine::Vector3 BallPhysics::Destination() const {
    return transform().position() + transform().forward() * ShootDistnce();
}

engine::Vector3 BallPhysics::BallPositionAt(float t) const {
    const float g = GravityY();
    return {shootForce.x * t, (g * -0.5f) * t * t + shootForce.y * t, shootForce.z * t};
}

engine::Vector3 BallPhysics::CurrentBallPosition() const {
    return transform().position();
}

void BallPhysics::Shoot() {
    if (_rigidbody) {
        // A kinematic body would not answer to the force applied below, so it is released first.
        _rigidbody->isKinematic = false;
        _rigidbody->useGravity = true;
    }
    _currentMaxHeight.y = transform().position().y + maxAltitudeIncrease;
    // Only the yaw is kept: a ball that has rolled would otherwise tilt the axes that
    // AddRelativeForce and Destination work in.
    transform().SetEulerAngles({0, transform().eulerAngles().y, 0});
    if (_rigidbody) {
        // Clearing the old motion makes the launch velocity exactly shootForce; VelocityChange
        // leaves mass out of it.
        _rigidbody->SetVelocity({0, 0, 0});
        _rigidbody->AddRelativeForce(shootForce, engine::ForceMode::VelocityChange);
    }
    if (!BallLaunched.Empty()) BallLaunched.Invoke(transform().position(), Destination());
    if (auto* sound = SoundManager::Instance()) sound->PlayAudio(AudioLabel::Shoot);
}

void BallPhysics::Handle_OnCatchBall() {
    if (_rigidbody) {
        _rigidbody->SetVelocity({0, 0, 0});
        _rigidbody->isKinematic = true;
    }
    if (_ballAnimationController) _ballAnimationController->ContinueAnimations();
    _isBallCaught = true;
}

engine::Routine BallPhysics::MoveTowards(engine::Transform* destination) {
    engine::Ref<engine::Transform> target = destination;
    if (!target) co_return;
    // At most one step is taken. With maxSpeed = 10 a ball 15 units away is moved to 5 units, and
    // the parenting below closes the rest.
    if (engine::Vector3::Distance(transform().position(), target->position()) >= 0.01f) {
        // A per-frame step on purpose: the hand-over takes the same frames at any time scale.
        transform().SetPosition(
            engine::Vector3::MoveTowards(transform().position(), target->position(), maxSpeed));
        co_await engine::NextFrame{};
        // The target may have gone during the wait, so it is tested again before it is used.
        if (!target) co_return;
    }
    transform().SetParent(target.Get(), false);
    // Must follow SetParent, because the zero offset is measured from the new parent.
    transform().SetLocalPosition({0, 0, 0});
    if (_rigidbody) {
        _rigidbody->isKinematic = true;
        _rigidbody->useGravity = false;
    }
    // GoalTrigger answers only to "ShotBall", so a ball tagged here does not set it off.
    sceneObject().SetTag("Ball");
}

void BallPhysics::OnPhysicsStep() {
    CheckForMotion();
}

void BallPhysics::CheckForMotion() {
    if (_isBallCaught) {
        if (_ballAnimationController) _ballAnimationController->StopAnimations();
        return;
    }
    const engine::Vector3 p = transform().position();
    if (p == _lastBallPosition) {
        if (_ballAnimationController) _ballAnimationController->StopAnimations();
    } else {
        if (_ballAnimationController) _ballAnimationController->ContinueAnimations();
        // The limit itself is still inside: with 6, x = 6 passes and 6.1 is reported. The report
        // repeats on each step in which the ball is still moving out there.
        if (p.x < -_ballConstraint || p.x > _ballConstraint) {
            if (auto* gm = GameManager::Instance()) gm->GameConditionHandler(GameStates::BallOutOfPlayZone);
        }
    }
    _lastBallPosition = p;
}

void BallPhysics::OnTriggerEnter(engine::Collider& other) {
    if (!other.sceneObject().CompareTag("Goal") || !goalVFX) return;
    if (auto* vfx = engine::Instantiate(*goalVFX, transform().position(), engine::Quaternion::identity()))
        engine::Destroy(vfx, 3.0f);
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::BallPhysics) {
    using Vantoro::BallPhysics;
    type.Field("shootForce", &BallPhysics::shootForce);
    type.Field("maxSpeed", &BallPhysics::maxSpeed);
    type.Field("maxAirTime", &BallPhysics::maxAirTime);
    type.Field("maxAltitudeIncrease", &BallPhysics::maxAltitudeIncrease);
    type.Field("goalVFX", &BallPhysics::goalVFX);
    type.Operation("Shoot", &BallPhysics::Shoot);
    type.Operation("Handle_OnCatchBall", &BallPhysics::Handle_OnCatchBall);
}
