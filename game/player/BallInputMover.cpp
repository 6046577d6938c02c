/*
 * Steers the ball as the player once GameManager reports BallIsPlayer. Until then OnUpdate returns
 * early; the first frame that sees the flag performs a single takeover, which retags and detaches
 * the ball and announces the change of owner. From then on each frame updates the spin, then the
 * drag rotation, then the forward move. The goal event ends the steering and gives the ball back
 * to physics.
 */
#include "game/player/BallInputMover.h"

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Reflect.h"
#include "game/match/GameManager.h"
#include "game/player/Ball.h"
#include "game/player/BallAnimationController.h"

#include <algorithm>

namespace Vantoro {

void BallInputMover::OnCreate() {
    _rotation = engine::Quaternion::identity();
    // Read once, so a later change of screen size does not alter the drag scale.
    _screenWidth = static_cast<float>(engine::Screen::width());
    _collider = GetComponent<engine::SphereCollider>();
    _rigidbody = GetComponent<engine::Rigidbody>();
    _ballAnimationController = GetComponent<BallAnimationController>();
    _lastBallPosition = transform().position();
}

void BallInputMover::OnStart() {
    if (auto* gm = GameManager::Instance()) gm->onPlayerHasGoaled.Add(this, &BallInputMover::Goal);
}

void BallInputMover::OnDisable() {
    if (auto* gm = GameManager::Instance()) gm->onPlayerHasGoaled.Remove(this, &BallInputMover::Goal);
}

void BallInputMover::OnEnable() {
    // Empty entries are skipped, and nothing in this class switches the others back on.
    for (auto& c : disableOnActivation)
        if (c) c->SetEnabled(false);
}

void BallInputMover::OnUpdate() {
    if (_isListeningToFinalShot) {
        auto* gm = GameManager::Instance();
        if (!gm || !gm->BallIsPlayer) return;
        engine::Log::Info("<color=blue> Player State:: Ball is Player</color>");
        sceneObject().SetTag("PlayerBall");
        _isListeningToFinalShot = false;
        transform().SetParent(nullptr);
        // As a kinematic trigger the ball is neither pulled down nor pushed back by contacts, so
        // the steering below alone decides its path.
        if (_collider) _collider->isTrigger = true;
        if (_rigidbody) {
            _rigidbody->useGravity = false;
            _rigidbody->isKinematic = true;
        }
        // BallIsPlayer is already true here, so Ball's listener stops the old countdown without
        // starting a new one.
        Ball::onBallChangeOwner.Invoke(&transform());
    }
    // Placed before the goal test so that the spin still follows the ball's motion after a goal,
    // when steering has ended.
    CheckForMotion();
    if (_isGoal) return;
    if (engine::Input::GetMouseButtonDown(0))
        _initialClickPosition = engine::Input::mousePosition();
    else if (engine::Input::GetMouseButton(0))
        ApplyRotation();
    MoveBallForward();
}

void BallInputMover::CheckForMotion() {
    if (!_ballAnimationController) return;
    if (transform().position() == _lastBallPosition)
        _ballAnimationController->StopAnimations();
    else
        _ballAnimationController->ContinueAnimations();
    _lastBallPosition = transform().position();
}

void BallInputMover::ApplyRotation() {
    if (_screenWidth <= 0) return;
    // Dragging 270 pixels on a screen 1080 wide gives 0.25 * 360 * 0.3 = 27 degrees, which
    // ClampRotation then cuts to 25.
    const float yaw =
        (engine::Input::mousePosition().x - _initialClickPosition.x) / _screenWidth * 360.0f * sensitivity;
    // _rotation stays at identity, so the drag sets an absolute heading: a new press starts again
    // from straight ahead instead of adding to the last turn.
    transform().SetRotation(_rotation * engine::Quaternion::AngleAxis(yaw, engine::Vector3::up()));
    ClampRotation();
}

void BallInputMover::ClampRotation() {
    engine::Vector3 e = transform().eulerAngles();
    const float b = playerRotationBounds;
    // Angles read from 0 to 360, so a turn of -30 appears as 330 and is raised to 335 with a bound
    // of 25, while +30 is lowered to 25.
    if (e.y > 180 && e.y < 360 - b)
        e.y = 360 - b;
    else if (e.y < 180 && e.y > b)
        e.y = b;
    transform().SetEulerAngles(e);
}

void BallInputMover::MoveBallForward() {
    transform().Translate(engine::Vector3::forward() * (movementSpeed * engine::Time::deltaTime()));
    CheckForConstraints();
}

void BallInputMover::MoveToDesiredHeight() {
    const float step = movementSpeed * engine::Time::deltaTime();
    transform().Translate(engine::Vector3::forward() * step + engine::Vector3::up() * step);
    if (transform().position().y >= initialHeight) _atInitialHeight = true;
}

void BallInputMover::CheckForConstraints() {
    engine::Vector3 p = transform().position();
    // Clamping after the move lets the ball slide along the side limit: x 5.2 becomes 5 while y
    // and z keep the step just made.
    p.x = std::clamp(p.x, -xAxisClamp, xAxisClamp);
    transform().SetPosition(p);
}

void BallInputMover::StartMovement() {
    MoveToDesiredHeight();
}

void BallInputMover::HitARing() {
    ++_ringsHit;
    // The count is raised first, so the third ring lights the trail.
    if (_ringsHit > 2 && fireTrail) fireTrail->SetActive(true);
}

void BallInputMover::Goal() {
    // OnUpdate stops steering on this flag; gravity and a solid collider then let the ball fall
    // and collide.
    _isGoal = true;
    if (_rigidbody) {
        _rigidbody->useGravity = true;
        _rigidbody->isKinematic = false;
    }
    if (_collider) _collider->isTrigger = false;
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::BallInputMover) {
    using Vantoro::BallInputMover;
    type.Field("disableOnActivation", &BallInputMover::disableOnActivation);
    type.Field("movementSpeed", &BallInputMover::movementSpeed);
    type.Field("sensitivity", &BallInputMover::sensitivity);
    type.Field("initialHeight", &BallInputMover::initialHeight);
    type.Field("playerRotationBounds", &BallInputMover::playerRotationBounds);
    type.Field("xAxisClamp", &BallInputMover::xAxisClamp);
    type.Field("fireTrail", &BallInputMover::fireTrail);
    type.Operation("HitARing", &BallInputMover::HitARing);
}
