/*
 * Turns a mouse drag into a thrown ball, with a dotted preview while the drag lasts. OnUpdate
 * reads the pointer, slows time on a press and, on release, passes a force to Shoot, which spawns
 * the ball and leaves the force for OnPhysicsStep to apply. DrawTrejectory predicts that flight
 * from the mass, the physics step and gravity, so a change to how the force is applied must be
 * made in both places. OnStart creates the dots and the marker once; after that they are only
 * moved, shown and hidden.
 */
#include "game/prototypes/explosive/DragAndReleaseShoot.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "game/prototypes/explosive/BallLifetime.h"
#include "game/prototypes/explosive/GameManager.h"
#include "game/prototypes/hoop/ShotBall.h"

#include <nlohmann/json.hpp>

namespace ExplosiveShootBall {

namespace {
engine::Vector2 Pointer() {
    const engine::Vector3 m = engine::Input::mousePosition();
    return {m.x, m.y};
}

// The ball's mass as its template authors it (a rigid body's default is 1).
float TemplateMass(const engine::Template* t) {
    if (!t) return 1;
    // Read from the template's data because the preview needs the mass before any ball exists.
    const auto& components = t->root()["object"].value("components", nlohmann::json::array());
    for (const auto& c : components)
        if (c.is_object() && c.value("type", "") == "engine::Rigidbody") {
            const float m = c.value("mass", 1.0f);
            // DrawTrejectory divides by this value, so zero or a negative mass falls back to 1.
            return m > 0 ? m : 1.0f;
        }
    return 1;
}
} // namespace

void DragAndReleaseShoot::OnStart() {
    if (!ballTemplate || !shootPosition)
        engine::Log::Error("DragAndReleaseShoot needs a ballTemplate and a shootPosition; nothing is fired");
    _mass = TemplateMass(ballTemplate.get());
    // The scale factor is 1 - shrink, and shrink loses a fifth per dot: the first dots get 0.1,
    // 0.28 and 0.424 of their size, so they grow with distance from the launch point.
    float shrink = 0.9f;
    for (int i = 0; i < dotCount && dotTemplate; ++i) {
        engine::SceneObject* dot = engine::Instantiate(*dotTemplate);
        if (!dot) break; // the loader has logged why
        if (scaleDownCloserDots)
            dot->transform().SetLocalScale(dot->transform().localScale() * (1.0f - shrink));
        shrink *= 0.8f;
        dot->SetActive(false);
        _dots.push_back(dot);
    }
    if (dotHitIndicator) {
        _hitIndicator = engine::Instantiate(*dotHitIndicator);
        if (_hitIndicator) _hitIndicator->SetActive(false);
    }
}

void DragAndReleaseShoot::OnDestroy() {
    // Dots and marker sit at the scene root; they go with the control.
    for (auto& d : _dots)
        if (d && !d->IsDestroying()) engine::Destroy(d.Get());
    if (_hitIndicator && !_hitIndicator->IsDestroying()) engine::Destroy(_hitIndicator.Get());
}

engine::Vector3 DragAndReleaseShoot::LaunchPoint() const {
    // The fallback lets the preview be drawn without a shootPosition, although Shoot refuses to
    // fire then.
    return shootPosition ? shootPosition->position() : transform().position();
}

void DragAndReleaseShoot::OnUpdate() {
    auto* gm = GameManager::instance.Get();
    // With no manager there is no ball count to respect, so shooting stays allowed.
    const bool canShoot = !gm || !gm->PlayerOutOfBalls;
    const engine::Vector2 pointer = Pointer();
    if (engine::Input::GetMouseButtonDown(0) && canShoot && !engine::Input::IsPointerOverInterface()) {
        engine::Time::SetTimeScale(dragTimeScale);
        _isDragging = true;
        _dragStart = pointer;
    }
    // A release whose press was refused, for example over the interface, is ignored and leaves the
    // time scale alone.
    if (engine::Input::GetMouseButtonUp(0) && _isDragging) {
        engine::Time::SetTimeScale(1);
        _isDragging = false;
        _dragEnd = pointer;
        if (engine::Vector2::Distance(_dragStart, _dragEnd) > dragTriggerThreshold &&
            _dragEnd.y < _dragStart.y) {
            // The ball flies against the drag. From (400, 300) to (380, 200) the difference is
            // (20, 100), and a multiplier of 5 makes the force (100, 500).
            const engine::Vector2 f = (_dragStart - _dragEnd) * shootMultiplier;
            Shoot({f.x, f.y, 0});
        }
        HideTrajectory();
    }
    // A release has already cleared _isDragging, so the arc hidden above is not drawn again in the
    // same frame.
    if (_isDragging && pointer.y < _dragStart.y) {
        const engine::Vector2 f = (_dragStart - pointer) * shootMultiplier;
        DrawTrejectory({f.x, f.y, 0});
    } else if (_isDragging) {
        HideTrajectory();
    }
}

void DragAndReleaseShoot::Shoot(engine::Vector3 force) {
    if (!ballTemplate || !shootPosition) return;
    engine::SceneObject* ball =
        engine::Instantiate(*ballTemplate, shootPosition->position(), engine::Quaternion::identity());
    if (!ball) return; // the loader has logged why
    if (!ball->GetComponent<ShotBall>()) ball->AddComponent<ShotBall>();
    _pendingBall = ball;
    // Forward force is derived from the upward part: (100, 500) with a range multiplier of 3
    // becomes (100, 500, 1500). The preview scales vy by the same multiplier.
    _pendingForce = {force.x, force.y, shootRangeMultiplier * force.y};
    if (auto* life = ball->GetComponent<BallLifetime>()) life->Destroyer();
    if (auto* gm = GameManager::instance.Get()) gm->BallShot();
}

void DragAndReleaseShoot::OnPhysicsStep() {
    // The force acts for exactly one step, the one after the release.
    if (!_pendingBall) return;
    if (auto* body = _pendingBall->GetComponent<engine::Rigidbody>()) body->AddForce(_pendingForce);
    // Cleared so that later steps do not push the ball again.
    _pendingBall = {};
}

void DragAndReleaseShoot::DrawTrejectory(engine::Vector3 force) {
    const float h = engine::Time::fixedDeltaTime();
    const float g = engine::Physics::gravity().y;
    const int n = static_cast<int>(_dots.size());
    // Speed gained from one physics step of force. A force of 500 on mass 1 with a 0.02 step gives
    // vy = 10; with gravity at -10, span is then 1 + 2 = 3 seconds, two of them to return to
    // launch height.
    const float vx = force.x / _mass * h, vy = force.y / _mass * h;
    // Long enough to fall back to the launch height, and a second more.
    const float span = g < 0 ? 1.0f - 2.0f * vy / g : 1.0f;
    const engine::Vector3 origin = LaunchPoint();
    _dotPoints.clear();
    // Hidden first, as it is shown again only if a segment hits something this time.
    if (_hitIndicator) _hitIndicator->SetActive(false);
    for (int i = 0; i < n; ++i) {
        // The last dot falls short of span: 10 dots over 3 seconds sit at 0, 0.3 and so on up to
        // 2.7.
        const float t = span * static_cast<float>(i) / static_cast<float>(n);
        const engine::Vector3 p =
            origin + engine::Vector3{vx * t, vy * t + 0.5f * g * t * t, shootRangeMultiplier * vy * t};
        _dotPoints.push_back(p);
        if (auto* dot = _dots[static_cast<size_t>(i)].Get()) {
            dot->transform().SetPosition(p);
            dot->SetActive(true);
        }
        if (i == 0) continue;
        const engine::Vector3 from = _dotPoints[static_cast<size_t>(i - 1)];
        const engine::Vector3 step = p - from;
        const float length = step.Magnitude();
        // Each segment between neighbouring dots is tested on its own, and triggers do not block
        // the arc. A segment without length has no direction to cast along.
        if (length <= 0 ||
            !engine::Physics::Raycast(from, step, length, engine::Physics::DefaultRaycastLayers,
                                      engine::QueryTriggerInteraction::Ignore))
            continue;
        // The marker goes three dots back; on the first segments that is the launch point itself.
        const int back = i >= 3 ? i - 3 : 0;
        if (_hitIndicator) {
            _hitIndicator->transform().SetPosition(_dotPoints[static_cast<size_t>(back)]);
            _hitIndicator->SetActive(true);
        }
        // Clears the arc between marker and obstacle. For a hit at i = 5, dots 5, 4, 3 and 2 are
        // hidden and the marker stands where dot 2 was.
        for (int k = i; k >= i - 3 && k >= 0; --k)
            if (auto* dot = _dots[static_cast<size_t>(k)].Get()) dot->SetActive(false);
        break;
    }
}

void DragAndReleaseShoot::HideTrajectory() {
    for (auto& d : _dots)
        if (d) d->SetActive(false);
    if (_hitIndicator) _hitIndicator->SetActive(false);
}

} // namespace ExplosiveShootBall

ENGINE_REFLECT(ExplosiveShootBall::DragAndReleaseShoot) {
    using ExplosiveShootBall::DragAndReleaseShoot;
    type.Field("dragTriggerThreshold", &DragAndReleaseShoot::dragTriggerThreshold);
    type.Field("dotCount", &DragAndReleaseShoot::dotCount);
    type.Field("dotTemplate", &DragAndReleaseShoot::dotTemplate);
    type.Field("dotHitIndicator", &DragAndReleaseShoot::dotHitIndicator);
    type.Field("ballTemplate", &DragAndReleaseShoot::ballTemplate);
    type.Field("shootPosition", &DragAndReleaseShoot::shootPosition);
    type.Field("shootMultiplier", &DragAndReleaseShoot::shootMultiplier);
    type.Field("shootRangeMultiplier", &DragAndReleaseShoot::shootRangeMultiplier);
    type.Field("scaleDownCloserDots", &DragAndReleaseShoot::scaleDownCloserDots);
}
