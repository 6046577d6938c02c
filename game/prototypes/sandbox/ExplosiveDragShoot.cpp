/*
 * Freezes game time from press to release and, if the pointer ended far enough from where it
 * started, fires a ball. The drag only decides whether to fire, since the impulse is constant.
 * Each shot spawns a new ball and leaves earlier ones in place.
 */
#include "game/prototypes/sandbox/ExplosiveDragShoot.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneLoader.h"

using engine::Input;

void ExplosiveDragShoot::OnCreate() {
    // Both extremes start at mid-screen, so the range they span always includes the centre.
    _leftmostPoistionX = _rightmostPoistionX = static_cast<float>(engine::Screen::width() / 2);
}

void ExplosiveDragShoot::OnUpdate() {
    const engine::Vector3 m = Input::mousePosition();
    const engine::Vector2 pointer{m.x, m.y};
    if (Input::GetMouseButtonDown(0)) {
        engine::Time::SetTimeScale(0);
        _dragStart = pointer;
        _isDragging = true;
    }
    if (_isDragging) {
        if (pointer.x < _leftmostPoistionX)
            _leftmostPoistionX = pointer.x;
        else if (pointer.x > _rightmostPoistionX)
            _rightmostPoistionX = pointer.x;
    }
    if (!Input::GetMouseButtonUp(0)) return;
    // Time is restored before any of the exits below, so a short drag or a missing template cannot
    // leave the game frozen.
    engine::Time::SetTimeScale(1);
    _isDragging = false;
    _dragFinish = pointer;
    // The straight distance from press to release counts, not the path: a drag that returns to its
    // start does not fire, nor does one of exactly 25 at the default threshold.
    if ((_dragFinish - _dragStart).Magnitude() <= dragTriggerThreshold) return;
    if (!ballTemplate) {
        engine::Log::Error("ExplosiveDragShoot: no ballTemplate");
        return;
    }
    const engine::Vector3 at = shootPosition ? shootPosition->position() : transform().position();
    engine::SceneObject* ball = engine::Instantiate(*ballTemplate, at, engine::Quaternion::identity());
    if (!ball) return;
    _lastBall = ball;
    auto* body = ball->GetComponent<engine::Rigidbody>();
    // A template without a body gets one, so the impulse has something to act on.
    if (!body) body = ball->AddComponent<engine::Rigidbody>();
    body->mass = BallMass;
    // The mass must be set first; at mass 3 the impulse (0, 10, 100) adds a velocity of about (0,
    // 3.3, 33.3).
    body->AddForce(Impulse(), engine::ForceMode::Impulse);
}

ENGINE_REFLECT(ExplosiveDragShoot) {
    type.Field("dragTriggerThreshold", &ExplosiveDragShoot::dragTriggerThreshold);
    type.Field("ballTemplate", &ExplosiveDragShoot::ballTemplate);
    type.Field("shootPosition", &ExplosiveDragShoot::shootPosition);
}
