/*
 * Fires a ball along a curve shaped by an upward swipe, moving it by position instead of by force.
 * A press stops time and starts recording how far left and right the pointer strays. A release
 * restores time and, if the swipe rose far enough, Shoot turns the record into start, middle and
 * finish points. Cor_Shoot then carries the ball along them over ShootTime seconds and stops it at
 * the end.
 */
#include "game/prototypes/explosive/ExplosiveFlickShoot.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneLoader.h"
#include "game/foundation/MathHelpers.h"
#include "game/prototypes/explosive/BallLifetime.h"
#include "game/prototypes/explosive/GameManager.h"
#include "game/prototypes/hoop/ShotBall.h"

#include <algorithm>
#include <cmath>

namespace ExplosiveShootBall {

void ExplosiveFlickShoot::OnStart() {
    if (!ballTemplate || !shootPoint)
        engine::Log::Error("ExplosiveFlickShoot needs a ballTemplate and a shootPoint; nothing is fired");
    ResetSwipe();
}

void ExplosiveFlickShoot::ResetSwipe() {
    // Both extremes start at mid-screen and can only move outwards, so a swipe that stays in one
    // half leaves the other extreme at the centre.
    _leftmostPoistionX = _rightmostPoistionX = static_cast<float>(engine::Screen::width() / 2);
    _inputStart = _inputFinish = engine::Vector3::zero();
    _shootPosMiddle = _shootPosFinish = engine::Vector3::zero();
}

void ExplosiveFlickShoot::OnUpdate() {
    auto* gm = GameManager::instance.Get();
    const engine::Vector3 pointer = engine::Input::mousePosition();
    if (engine::Input::GetMouseButtonDown(0) && (!gm || !gm->PlayerOutOfBalls) &&
        !engine::Input::IsPointerOverInterface()) {
        engine::Log::Info("Time.timeScale = 0;");
        engine::Time::SetTimeScale(0);
        _isDragging = true;
        _inputStart = pointer;
    }
    if (_isDragging) {
        if (pointer.x < _leftmostPoistionX)
            _leftmostPoistionX = pointer.x;
        else if (pointer.x > _rightmostPoistionX)
            _rightmostPoistionX = pointer.x;
    }
    if (engine::Input::GetMouseButtonUp(0) && _isDragging) {
        engine::Log::Info("Time.timeScale = 1;");
        engine::Time::SetTimeScale(1);
        _isDragging = false;
        _inputFinish = pointer;
        // The difference is signed, so a downward or purely sideways swipe fires nothing when the
        // threshold is zero or more.
        if (_inputFinish.y - _inputStart.y > swipeInputTriggerThresholdY) Shoot();
    }
}

void ExplosiveFlickShoot::Shoot() {
    if (!ballTemplate || !shootPoint) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        engine::Log::Error("ExplosiveFlickShoot: no main camera to aim through");
        return;
    }
    _shootPosStart = shootPoint->position();
    engine::RaycastHit hit;
    const engine::Ray ray = camera->ScreenPointToRay(_inputFinish);
    if (engine::Physics::Raycast(ray.origin, ray.direction, hit, 100.0f)) {
        _shootPosFinish = hit.sceneObject()->CompareTag("Explosive") ? hit.point : engine::Vector3::zero();
    } else {
        const engine::Vector3 point = camera->ScreenToWorldPoint({_inputFinish.x, _inputFinish.y, 0});
        const engine::Vector3 onPlane =
            CommonUI::MathHelpers::LinePlaneIntersection(_shootPosStart, point, {0, 0, -1}, point);
        // A flight line parallel to that plane has no crossing; the point itself is the answer then.
        _shootPosFinish = std::isfinite(onPlane.x) && std::isfinite(onPlane.y) && std::isfinite(onPlane.z)
                              ? onPlane
                              : point;
    }
    const float width = static_cast<float>(engine::Screen::width());
    // Takes the extreme that strayed further from the centre. On a width of 1000 with extremes 200
    // and 600, 200 is less than 400, so the left one is used.
    const float excursion =
        _leftmostPoistionX < width - _rightmostPoistionX ? _leftmostPoistionX : _rightmostPoistionX;
    // Maps the screen range onto a band of middlePointWidth centred on world x = 0. With a band of
    // 10, the 200 above gives 2 - 5 = -3, while an excursion of 500 gives 0. Height and depth are
    // simply halfway between start and finish.
    _shootPosMiddle = {middlePointWidth * excursion / width - middlePointWidth * 0.5f,
                       (_shootPosStart.y + _shootPosFinish.y) * 0.5f,
                       (_shootPosStart.z + _shootPosFinish.z) * 0.5f};
    // Copies of the last shot's points, since ResetSwipe clears the middle and finish fields.
    _lastStart = _shootPosStart;
    _lastMiddle = _shootPosMiddle;
    _lastFinish = _shootPosFinish;
    // The points go in by value. The routine outlives this call, so it must not read the swipe
    // fields that are reset next.
    StartRoutine(Cor_Shoot(_shootPosStart, _shootPosMiddle, _shootPosFinish));
    ResetSwipe();
    // Reached only past the early returns, so a shot refused for want of a template, shoot point
    // or camera is not reported.
    if (auto* gm = GameManager::instance.Get()) gm->BallShot();
}

engine::Routine ExplosiveFlickShoot::Cor_Shoot(engine::Vector3 start, engine::Vector3 middle,
                                               engine::Vector3 finish) {
    engine::SceneObject* ball = engine::Instantiate(*ballTemplate, start, engine::Quaternion::identity());
    if (!ball) co_return; // the loader has logged why
    if (!ball->GetComponent<ShotBall>()) ball->AddComponent<ShotBall>();
    // The ball can be destroyed while the routine waits, so it is checked through this reference
    // after a wait instead of through the raw pointer.
    engine::Ref<engine::SceneObject> ref(ball);
    _lastBall = ball;
    engine::Ref<engine::Rigidbody> body = ball->GetComponent<engine::Rigidbody>();
    if (body) {
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
        // The routine sets the path itself; gravity would pull the ball off the curve between
        // frames.
        body->useGravity = false;
        body->mass = 10;
    }
    if (auto* life = ball->GetComponent<BallLifetime>()) life->Destroyer();
    // Keeps the division by duration valid when ShootTime is zero or negative; the flight then
    // ends on the first frame with any real time step.
    const float duration = ShootTime > 0 ? ShootTime : 0.0001f;
    float elapsed = 0;
    engine::Vector3 previous = start;
    while (elapsed < duration) {
        const float dt = engine::Time::deltaTime();
        // Advanced before the position is taken, so the first pass already moves the ball off the
        // start. A zero dt adds nothing and the ball waits in place.
        elapsed += dt;
        if (!ref) co_return;
        // The last frame's step may pass the curve's end; the ball stops on it, under the finger.
        const engine::Vector3 p =
            CommonUI::MathHelpers::QuadraticCurve(start, middle, finish, std::min(elapsed / duration, 1.0f));
        ref->transform().SetPosition(p);
        // The ball carries the curve's speed, so what it strikes feels how hard it was hit.
        if (body && dt > 0) body->SetVelocity((p - previous) / dt);
        // Needed for the next frame's speed: a move of 0.2 units in 0.02 seconds gives 10 units
        // per second.
        previous = p;
        co_await engine::NextFrame{};
    }
    // One simulation step with the curve's speed, so a hit is felt; then the ball stays where the
    // curve left it (a physics-step wait resumes before that step, so wait for two).
    co_await engine::NextPhysicsStep{};
    co_await engine::NextPhysicsStep{};
    // Both are tested again, as the ball or its body may have gone during the two waits.
    if (ref && body) {
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
        // The steps just simulated may have carried the ball past the end, so it is put back.
        // Gravity is still off, so it does not fall from there.
        ref->transform().SetPosition(finish);
    }
    co_await engine::NextFrame{};
}

} // namespace ExplosiveShootBall

ENGINE_REFLECT(ExplosiveShootBall::ExplosiveFlickShoot) {
    using ExplosiveShootBall::ExplosiveFlickShoot;
    type.Field("ballTemplate", &ExplosiveFlickShoot::ballTemplate);
    type.Field("swipeInputTriggerThresholdY", &ExplosiveFlickShoot::swipeInputTriggerThresholdY);
    type.Field("middlePointWidth", &ExplosiveFlickShoot::middlePointWidth);
    type.Field("shootPoint", &ExplosiveFlickShoot::shootPoint);
    type.Field("ShootTime", &ExplosiveFlickShoot::ShootTime);
}
