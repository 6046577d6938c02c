/*
 * Records a flick from press to release and, when it rose far enough and ends over an object
 * tagged Wall, sends the ball there along a quadratic Bezier curve. While the finger is down,
 * OnUpdate widens the leftmost and rightmost x, and ControlPointFor turns that extent into the
 * curve's middle point. Shoot builds the path and starts Flight, which places the ball point by
 * point with gravity off and then hands it back to physics with a push off the wall.
 */
#include "game/prototypes/flick/FlickShoot.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/foundation/BezierCurveGenerator.h"

namespace FlickShoot {

using engine::Input;
using engine::Vector3;

namespace {
// The neutral start for both horizontal extremes: a finger that stays in one half of the screen
// moves only one of them.
float HalfScreenWidth() {
    return static_cast<float>(engine::Screen::width() / 2);
}
} // namespace

void FlickShoot::OnStart() {
    // Taken once, so each curve begins at this place, wherever the ball has rolled since.
    _shootPosStart = transform().position();
    _leftmostPoistionX = _rightmostPoistionX = HalfScreenWidth();
    if (!rigidBody) rigidBody = GetComponent<engine::Rigidbody>();
}

void FlickShoot::OnUpdate() {
    if (Input::GetMouseButtonDown(0)) {
        _isDragging = true;
        _inputStart = Input::mousePosition();
    }
    if (Input::GetMouseButtonUp(0)) {
        _isDragging = false;
        _inputFinish = Input::mousePosition();
        // Only the upward distance counts: with the threshold at 100, a rise from y = 300 to 401
        // shoots and one to 400 does not.
        if (_inputFinish.y - _inputStart.y > swipeInputTriggerThresholdY) Shoot();
    }
    if (_isDragging) {
        const float x = Input::mousePosition().x;
        if (x < _leftmostPoistionX)
            _leftmostPoistionX = x;
        else if (x > _rightmostPoistionX)
            _rightmostPoistionX = x;
    }
}

Vector3 FlickShoot::ControlPointFor(float leftmostX, float rightmostX) const {
    const float width = static_cast<float>(engine::Screen::width());
    // The side the finger strayed further towards bends the ball.
    const float e = leftmostX < width - rightmostX ? leftmostX : rightmostX;
    // Maps 0..width to half the span on either side of zero. With width 1080, span 20 and extremes
    // 270 and 600, the left gap 270 is below the right gap 480, so x is 20 * 270 / 1080 - 10 = -5;
    // extremes of 540 and 540 give 0. Height and depth are fixed.
    return {middlePointWidth * e / width - middlePointWidth * 0.5f, 3, 4};
}

void FlickShoot::Shoot() {
    engine::Camera* cam = engine::Camera::main();
    engine::RaycastHit hit;
    // The release point alone picks the target: no hit within 100 units, or a hit on something
    // without the Wall tag, means no shot.
    if (!cam ||
        !engine::Physics::Raycast(cam->ScreenPointToRay(_inputFinish).origin,
                                  cam->ScreenPointToRay(_inputFinish).direction, hit, 100.0f) ||
        !hit.sceneObject() || !hit.sceneObject()->CompareTag("Wall")) {
        _shootPosFinish = Vector3::zero();
        return;
    }
    _shootPosFinish = hit.point;
    _shootPosMiddle = ControlPointFor(_leftmostPoistionX, _rightmostPoistionX);
    std::vector<Vector3> points = CommonUI::BezierCurveGenerator::GenerateQuadraticBezierCurve(
        _shootPosStart, _shootPosMiddle, _shootPosFinish, CurvePoints);
    std::vector<engine::SceneObject*> markers;
    if (indicatorTemplate)
        for (const Vector3& p : points)
            if (auto* m = engine::Instantiate(*indicatorTemplate, p, engine::Quaternion::identity()))
                markers.push_back(m);
    // Ends a flight still under way, so that two routines do not place the ball at the same time.
    StopAllRoutines();
    // Copied here because the next line moves points away.
    _lastPath = points;
    StartRoutine(Flight(std::move(points)));
    for (auto* m : markers)
        engine::Destroy(m, 1.0f);
    // Back to neutral, or this flick's swing would also bend the next one.
    _leftmostPoistionX = _rightmostPoistionX = HalfScreenWidth();
    _inputStart = _inputFinish = _shootPosMiddle = _shootPosFinish = Vector3::zero();
}

engine::Routine FlickShoot::Flight(std::vector<Vector3> points) {
    engine::Rigidbody* body = rigidBody.Get();
    // The rebound is worked out from the last two points, so a shorter path cannot be flown.
    if (!body || points.size() < 2) co_return;
    _flying = true;
    // Leftover speed, spin or gravity would pull the ball off the curve between two placements.
    body->SetVelocity(Vector3::zero());
    body->SetAngularVelocity(Vector3::zero());
    body->useGravity = false;
    body->mass = 10;
    // Stops one short of the end: of 30 points the ball is placed on indexes 0 to 28, and the
    // last, on the wall, only gives the rebound its direction.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        transform().SetPosition(points[i]);
        co_await engine::WaitForSeconds{engine::Time::deltaTime()};
    }
    // The body may have been destroyed during the waits, so the reference is read again before
    // use.
    body = rigidBody.Get();
    _flying = false;
    if (!body) co_return;
    body->useGravity = true;
    body->mass = 50;
    const Vector3 a = points[points.size() - 2], b = points.back();
    // The last segment with its height and depth reversed: back off the wall, keeping the sideways drift.
    const Vector3 rebound = Vector3{b.x - a.x, a.y - b.y, a.z - b.z}.Normalized();
    // From a = (0, 2, 8) to b = (1, 1, 10) the direction is (1, 1, -2) before normalizing. With
    // the mass just set to 50, an impulse of 600 adds 12 units per second; at the flight mass of
    // 10 it would add 60.
    body->AddForce(rebound * 600.0f, engine::ForceMode::Impulse);
}

} // namespace FlickShoot

ENGINE_REFLECT(FlickShoot::FlickShoot) {
    using C = FlickShoot::FlickShoot;
    type.Field("rigidBody", &C::rigidBody);
    type.Field("swipeInputTriggerThresholdY", &C::swipeInputTriggerThresholdY);
    type.Field("middlePointWidth", &C::middlePointWidth);
    type.Field("indicatorTemplate", &C::indicatorTemplate);
    type.Field("finishPointWidth", &C::finishPointWidth);
    type.Field("goal", &C::goal);
    type.Field("InputMinMaxHeight", &C::InputMinMaxHeight);
}
