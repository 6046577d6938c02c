/*
 * Takes a ball through spawning, aiming and release as a state machine stepped by OnUpdate. A
 * press in Ready starts the aim, Aim shifts the curve's point1 and point2 with the finger, and the
 * release leads to Shot, which gives the curve's markers to the ball as its path. The machine then
 * rests in Waiting until SpawnNextBall is called. Slow motion begins with the press and ends with
 * the release.
 */
#include "game/prototypes/topdown/BallShooter.h"

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "game/prototypes/topdown/Ball.h"
#include "game/prototypes/topdown/BezierCurveRenderer.h"
#include "game/prototypes/topdown/GameManager.h"

#include <cmath>
#include <stdexcept>

namespace TopDownShootBall {

using engine::Input;
using engine::Vector3;

void BallShooter::OnStart() {
    _mainCamera = engine::Camera::main();
    _lineRenderer = engine::FindObjectOfType<engine::LineRenderer>();
    if (_lineRenderer) {
        _lineRenderer->SetPositionCount(2);
        _lineRenderer->SetEnabled(false);
    }
    // Looked up once; the scene may have no curve, so the code below checks the reference before
    // using it.
    _bezierCurveRenderer = engine::FindObjectOfType<BezierCurveRenderer>();
}

void BallShooter::SpawnNextBall() {
    // Only the state changes here. The ball is made in a later OnUpdate, and not before the
    // reference to the previous one has become empty.
    _ballState = BallState::Spawning;
}

Vector3 BallShooter::PointerOnGround() const {
    if (!_mainCamera) return Vector3::zero();
    const engine::Ray ray = _mainCamera->ScreenPointToRay(Input::mousePosition());
    // The horizontal plane through the origin; a ray parallel to it or pointing away misses.
    if (std::abs(ray.direction.y) < 1e-6f) return Vector3::zero();
    // Solves origin.y + t * direction.y = 0: from a height of 10 with direction.y = -0.5, t is 20.
    const float t = -ray.origin.y / ray.direction.y;
    if (t < 0) return Vector3::zero();
    return ray.origin + ray.direction * t;
}

void BallShooter::OnUpdate() {
    switch (_ballState) {
    case BallState::Spawning:
        if (!_ballObject) {
            if (!ballTemplate) {
                engine::Log::Error("BallShooter: no ballTemplate");
                // Leaving Spawning makes the error appear once instead of on every frame.
                _ballState = BallState::Waiting;
                return;
            }
            const Vector3 at = spawnLocation ? spawnLocation->transform().position() : transform().position();
            _ballObject =
                engine::Instantiate(*ballTemplate, at, engine::Quaternion::identity(), &transform());
            // If no ball came out, the state stays Spawning and the next frame tries again.
            if (_ballObject) _ballState = BallState::Ready;
        }
        break;
    case BallState::Ready:
        if (Input::GetMouseButtonDown(0)) {
            _ballState = BallState::Aiming;
            const Vector3 ground = PointerOnGround();
            const float spawnY = spawnLocation ? spawnLocation->transform().position().y : 0.0f;
            _initialTouchPos = {ground.x, spawnY, ground.z};
            // A fresh aim starts from no drag; the last aim's drag would jolt the curve on its first frame.
            _previousFrameDragVector3 = Vector3::zero();
            if (_bezierCurveRenderer) _bezierCurveRenderer->RenderPath = true;
            if (auto* gm = GameManager::instance()) gm->StartSlowMotion();
        }
        break;
    case BallState::Aiming:
        Aim();
        break;
    case BallState::Shot:
        if (auto* ball = _ballObject ? _ballObject->GetComponent<Ball>() : nullptr) {
            // This runs an update after the release. RenderPath is off by then, but hidden markers
            // keep their places, so the ball follows the curve as it was last drawn.
            if (_bezierCurveRenderer) ball->OnShot(ballLifeTime, _bezierCurveRenderer->pathingObjects());
        }
        _ballState = BallState::Waiting;
        break;
    case BallState::Waiting:
        // Set on every waiting frame, so a time scale set elsewhere does not last while the
        // shooter waits.
        engine::Time::SetTimeScale(1);
        break;
    default:
        throw std::out_of_range("BallShooter: unknown ball state");
    }
}

void BallShooter::Aim() {
    const Vector3 ground = PointerOnGround();
    const float spawnY = spawnLocation ? spawnLocation->transform().position().y : 0.0f;
    const float dragX = ground.x - _initialTouchPos.x;
    // Uses the change in drag since the last frame, not the whole drag: going from 1.0 to 1.6 with
    // a resistance of 2 gives a step of 0.3. The MoveTowards calls below cap each point's movement
    // at 1 unit per frame.
    const float step = (dragX - _previousFrameDragVector3.x) / dragResistance;
    _previousFrameDragVector3 = {dragX, spawnY - _initialTouchPos.y, ground.z - _initialTouchPos.z};

    auto* curve = _bezierCurveRenderer.Get();
    engine::Transform* p1 = curve && curve->point1 ? curve->point1.Get() : nullptr;
    engine::Transform* p2 = curve && curve->point2 ? curve->point2.Get() : nullptr;
    if (p1 && p2) {
        // Read before point1 moves, so the choice below rests on its offset at the start of this
        // frame.
        const float c = std::abs(p1->position().x);
        const Vector3 a = p1->position();
        p1->SetPosition(Vector3::MoveTowards(a, {a.x + step, a.y, a.z}, 1.0f));
        // The end point follows the control point until it is half the reach off centre, then swings back.
        const float h = curveMaxDragDistance * 0.5f;
        // With the default reach of 4.2, h is 2.1: at a control offset of 1.5 the end point moves
        // with the drag, at 2.5 against it, and at exactly 2.1 it stays.
        const Vector3 b = p2->position();
        if (c < h)
            p2->SetPosition(Vector3::MoveTowards(b, {b.x + step, b.y, b.z}, 1.0f));
        else if (c > h)
            p2->SetPosition(Vector3::MoveTowards(b, {b.x - step, b.y, b.z}, 1.0f));
    }

    // The last drag has already been applied above; what follows runs only on the release frame.
    if (!Input::GetMouseButtonUp(0)) return;
    if (_ballObject) _ballObject->SetTag("ShotBall");
    _ballState = BallState::Shot;
    if (_ballObject) _ballObject->transform().SetParent(nullptr, true);
    // Must go off in the same call that centres the points below. Otherwise the curve would be
    // rebuilt from the centred points and the ball would lose the aimed path.
    if (curve) curve->RenderPath = false;
    if (auto* gm = GameManager::instance()) gm->EndSlowMotion();
    if (p1 && p2) {
        const Vector3 a = p1->position(), b = p2->position();
        // Only x is reset, so the next aim starts with both points at x = 0 and their heights and
        // depths unchanged.
        p2->SetPosition({0, b.y, b.z});
        p1->SetPosition({0, a.y, a.z});
    }
}

} // namespace TopDownShootBall

ENGINE_REFLECT_ENUM(TopDownShootBall::BallShooter::BallState);

ENGINE_REFLECT(TopDownShootBall::BallShooter) {
    using TopDownShootBall::BallShooter;
    type.Field("ballTemplate", &BallShooter::ballTemplate);
    type.Field("spawnLocation", &BallShooter::spawnLocation);
    type.Field("dragResistance", &BallShooter::dragResistance);
    type.Field("curveMaxDragDistance", &BallShooter::curveMaxDragDistance);
    type.Field("minDragDistance", &BallShooter::minDragDistance);
    type.Field("maxDragDistance", &BallShooter::maxDragDistance);
    type.Field("maxShootPower", &BallShooter::maxShootPower);
    type.Field("ballLifeTime", &BallShooter::ballLifeTime);
    type.Operation("SpawnNextBall", &BallShooter::SpawnNextBall);
}
