/*
 * Samples a swipe while game time is frozen and turns it into a curved shot. OnUpdate collects the
 * path and raises the swipe events; on release Shoot derives the velocity and sideways
 * acceleration from the swipe, and OnPhysicsStep then places the ball along that path by formula.
 * One ball is tracked at a time, and the queue of positions lasts for a single swipe.
 */
#include "game/prototypes/sandbox/ExplosiveShoot.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "game/foundation/Logger.h"
#include "game/foundation/MathHelpers.h"

using engine::Input;
using engine::Vector2;
using engine::Vector3;

namespace {
void NoSwipe(SwipeData) {}
void NoSwipeEnd() {}
// Both events start with one empty handler, so raising them never needs a check.
[[maybe_unused]] const bool g_emptyHandlers = [] {
    ExplosiveShoot::ResetEvents();
    return true;
}();
} // namespace

// Clearing drops every subscriber, so listeners have to add themselves again after a reset.
void ExplosiveShoot::ResetEvents() {
    OnSwipe.Clear();
    OnSwipeEnd.Clear();
    OnSwipe.Add(&NoSwipe);
    OnSwipeEnd.Add(&NoSwipeEnd);
}

void ExplosiveShoot::OnCreate() {
    // x and z keep these values for each shot, while Shoot replaces y according to the swipe.
    _velocity = {1, 5, 15};
    screenHalfWidth = static_cast<float>(engine::Screen::width() / 2);
    screenHalfHeight = static_cast<float>(engine::Screen::height() / 2);
}

void ExplosiveShoot::OnUpdate() {
    const Vector3 m = Input::mousePosition();
    const Vector2 pointer{m.x, m.y};
    if (Input::GetMouseButtonDown(0)) {
        engine::Time::SetTimeScale(0);
        _isDragging = true;
        _initialInputPoint = _lastPoint = pointer;
        _swipePositions.Enqueue(pointer);
    }
    if (Input::GetMouseButtonUp(0)) {
        engine::Time::SetTimeScale(1);
        _isDragging = false;
        _endInputPoint = pointer;
        // Listeners hear of the end before Shoot runs, while the previous ball and the sampled
        // path are still there.
        OnSwipeEnd.Invoke();
        Shoot();
    }
    // A point is stored only after the pointer has moved past the threshold since the last stored
    // one, which keeps a resting finger from filling the queue. The release clears _isDragging
    // first, so the release frame adds no sample.
    if (_isDragging && (pointer - _lastPoint).Magnitude() > _inputSamplingThreshold) {
        _swipePositions.Enqueue(pointer);
        const float z = _shootPosition ? _shootPosition->position().z : 0.0f;
        OnSwipe.Invoke(SwipeData{_initialInputPoint, _endInputPoint, _swipePositions.ToArray(), z - 10});
        _lastPoint = pointer;
    }
}

void ExplosiveShoot::Shoot() {
    engine::Camera* cam = engine::Camera::main();
    engine::RaycastHit hit;
    const engine::Ray ray =
        cam ? cam->ScreenPointToRay({_endInputPoint.x, _endInputPoint.y, 0}) : engine::Ray{};
    // A release over an object tagged Explosive within 100 units fires nothing and leaves the
    // current ball flying.
    if (cam && engine::Physics::Raycast(ray.origin, ray.direction, hit, 100.0f) && hit.sceneObject() &&
        hit.sceneObject()->CompareTag("Explosive")) {
        CommonUI::Logger::Log("raycast hit an Explosive");
    } else {
        if (_ball) engine::Destroy(_ball.Get());
        // Sideways pull grows with the horizontal swipe: on a screen 1080 wide, 270 pixels to the
        // right give 270 / 540, half of _maxAcceleration; a swipe to the left gives a negative
        // value.
        _acceleration = {(_endInputPoint.x - _initialInputPoint.x) / screenHalfWidth * _maxAcceleration, 0,
                         0};
        // Height is measured against the full screen: 480 pixels up on a screen 1920 high give a
        // quarter of _maxShootVelocityY.
        _velocity.y = _maxShootVelocityY * (_endInputPoint.y - _initialInputPoint.y) /
                      static_cast<float>(engine::Screen::height());
        if (CommonUI::MathHelpers::IsStraightLine(_initialInputPoint, _endInputPoint,
                                                  _swipePositions.ToArray(), 50)) {
            CommonUI::Logger::Log("Line is IsStraightLine!");
            // A straight swipe loses its curve but keeps the constant x velocity.
            _acceleration.x = 0;
        } else {
            CommonUI::Logger::Log("Line is NOT IsStraightLine!");
        }
        if (ballTemplate) {
            const Vector3 at = _shootPosition ? _shootPosition->position() : transform().position();
            _ball = engine::Instantiate(*ballTemplate, at, engine::Quaternion::identity(), &transform());
        }
        // Stays false when no ball was made, so the physics step has nothing to move.
        _isBallShot = static_cast<bool>(_ball);
        _elapsedShootTime = 0;
    }
    // Cleared on both branches, or the next swipe would begin with this one's points.
    _swipePositions.Clear();
}

// Each position is computed from the total elapsed time, not added to the last, so step errors do
// not build up. After 1 s with a y velocity of 5, the ball is 5 - 4.9 = 0.1 above the start and 15
// further along z. The start is read anew each step, so moving the shoot position shifts a ball in
// flight.
void ExplosiveShoot::OnPhysicsStep() {
    if (!_isBallShot || !_ball) return;
    _elapsedShootTime += engine::Time::fixedDeltaTime();
    const float e = _elapsedShootTime;
    const Vector3 p = _shootPosition ? _shootPosition->position() : transform().position();
    _ball->transform().SetPosition({p.x + _velocity.x * e + 0.5f * _acceleration.x * e * e,
                                    p.y + _velocity.y * e - 0.5f * 9.8f * e * e, p.z + _velocity.z * e});
}

ENGINE_REFLECT(ExplosiveShoot) {
    type.Field("_shootPosition", &ExplosiveShoot::_shootPosition);
    type.Field("ballTemplate", &ExplosiveShoot::ballTemplate);
    type.Field("_inputSamplingThreshold", &ExplosiveShoot::_inputSamplingThreshold);
    type.Field("_maxAcceleration", &ExplosiveShoot::_maxAcceleration);
    type.Field("_maxShootVelocityY", &ExplosiveShoot::_maxShootVelocityY);
}
