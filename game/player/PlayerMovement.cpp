#include "game/player/PlayerMovement.h"

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "game/match/GameManager.h"
#include "game/player/BallPhysics.h"
#include "game/player/TouchInput.h"
#include "game/presentation/SlowMo.h"

#include <algorithm>
#include <cmath>

namespace Vantoro {

namespace {} // namespace

engine::Vector2 PlayerMovement::Pointer() {
    // Drags are measured in the reference screen's pixels, so a pull is the same at any window size.
    // Only a finger on the glass moves the point: a hovering mouse steers nothing.
    if (engine::Input::GetMouseButton(0) || engine::Input::GetMouseButtonDown(0) ||
        engine::Input::GetMouseButtonUp(0))
        _touchPoint = TouchInput::Pointer();
    return _touchPoint;
}

void PlayerMovement::OnStart() {
    if (auto* gm = GameManager::Instance()) {
        gm->onIsPlayerMovementLock.Add(this, &PlayerMovement::PlayerMovementLockListener);
        gm->onIsPlayerShootLocked.Add(this, &PlayerMovement::PlayerShootLockListener);
        _gameManager = gm;
    }
    engine::Time::SetTimeScale(1);
    _rotation = engine::Quaternion::identity();
    _screenWidth = TouchInput::ReferenceWidth;
    _state = PlayerState::Ready;
    _swipePressWaiting = false;
    MakeDots();
}

void PlayerMovement::MakeDots() {
    const size_t count = dotCount > 0 ? static_cast<size_t>(dotCount) : 0;
    dotPoints.clear();
    dotPoints.reserve(count);
    dots.clear();
    dots.reserve(count);
    _dotsCanBeHit = false;
    if (count > 0 && !dotTemplate)
        engine::Log::Errorf(
            "PlayerMovement on \"{}\": dotCount is {} but no dotTemplate is set; the arc is not drawn",
            sceneObject().name(), dotCount);
    // Dots near the kicker are drawn smaller; the shrink fades out along the arc.
    float shrink = 0.9f;
    for (size_t i = 0; i < count && dotTemplate; ++i) {
        engine::SceneObject* dot = engine::Instantiate(*dotTemplate, &transform());
        if (!dot) break; // the loader has logged why
        if (scaleDownCloserDots)
            dot->transform().SetLocalScale(dot->transform().localScale() * (1.0f - shrink));
        shrink *= 0.8f;
        if (auto* body = dot->GetComponent<engine::Rigidbody>()) body->isKinematic = true;
        dot->SetActive(false);
        if (dot->GetComponentInChildren<engine::Collider>(true)) _dotsCanBeHit = true;
        dots.push_back(dot);
    }
    if (dotHitIndicator) {
        _indicator = engine::Instantiate(*dotHitIndicator);
        if (_indicator) _indicator->SetActive(false);
    }
}

void PlayerMovement::OnDestroy() {
    if (auto* gm = _gameManager.Get()) {
        gm->onIsPlayerMovementLock.Remove(this, &PlayerMovement::PlayerMovementLockListener);
        gm->onIsPlayerShootLocked.Remove(this, &PlayerMovement::PlayerShootLockListener);
    }
    // The marker sits at the scene root, so it would outlive the footballer who made it.
    if (_indicator && !_indicator->IsDestroying()) engine::Destroy(_indicator.Get());
}

void PlayerMovement::LatchPress() {
    if (!engine::Input::GetMouseButtonDown(0) || _latchedFrame == engine::Time::frameCount()) return;
    _latchedFrame = engine::Time::frameCount();
    _pressLatched = true;
    _latchedPress = Pointer();
}

bool PlayerMovement::TakePress(engine::Vector2& at) {
    LatchPress();
    if (!_pressLatched) return false;
    _pressLatched = false;
    at = _latchedPress;
    return true;
}

void PlayerMovement::OnPhysicsStep() {
    LatchPress();
    auto* gm = GameManager::Instance();
    _mouseClickUIOverride = gm && gm->MouseOverride();
    if (_isPlayerMovementLocked || _mouseClickUIOverride) {
        // A press over a button or while locked is not the run's.
        _pressLatched = false;
        _swipePressWaiting = false;
        return;
    }
    switch (_state) {
    case PlayerState::Ready:
        CheckForTrigger();
        break;
    case PlayerState::Aiming:
        RunningAndAiming();
        break;
    case PlayerState::Shoot:
        break;
    }
}

void PlayerMovement::OnUpdate() {
    // In slow motion most frames have no physics step: the press waits for the next one, or the
    // heading would jump to the offset from an older touch, and a quick tap would be lost.
    LatchPress();
    // A press that lands before the step that starts the run (a frame with no step, or the catch's
    // own frame) is also the aim's start, as it is when the step comes first.
    if (_state == PlayerState::Ready && engine::Input::GetMouseButtonDown(0) && IsInputInCharacterBounds()) {
        _swipePressWaiting = true;
        _swipePress = Pointer();
    }
    if (_state == PlayerState::Aiming) CheckSwipe();
}

void PlayerMovement::CheckForTrigger() {
    // A tap pressed and lifted between two steps starts the run as well as a held finger.
    engine::Vector2 press;
    const bool pressed = TakePress(press);
    if (!pressed && !engine::Input::GetMouseButton(0)) return;
    _initialClick = pressed ? press : Pointer();
    _state = PlayerState::Aiming;
    auto* gm = GameManager::Instance();
    if (gm && gm->GameHasStarted()) {
        gm->StartGame();
        StartRoutine(CalculateMovementSpeed());
    }
    OnAnimationStateChange.Invoke(PlayerAnimationState::Running);
}

engine::Routine PlayerMovement::CalculateMovementSpeed() {
    float t = 0.5f;
    while (t <= 1.5f) {
        _currentMovementSpeed = engine::Mathf::Lerp(0.0f, movementSpeed, std::min(t, 1.0f));
        t += 0.2f * engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
}

void PlayerMovement::RunningAndAiming() {
    const engine::Vector2 pointer = Pointer();
    engine::Vector2 press;
    if (TakePress(press)) _initialClick = press;
    // On a touch screen the position keeps its last value after the lift, so the heading holds.
    _mouseDragVector = pointer - _initialClick;
    const float dx = _mouseDragVector.x;
    const float beyond = std::max(0.0f, std::fabs(dx) - std::max(0.0f, headingDeadZone));
    const float steer = dx < 0 ? -beyond : beyond;
    // A long offset must not wrap past half a turn and land on the bound of the other side.
    const float yaw = engine::Mathf::Clamp(steer / _screenWidth * 360.0f * sensitivity, -90.0f, 90.0f);
    transform().SetRotation(_rotation * engine::Quaternion::AngleAxis(yaw, engine::Vector3::up()));
    ClampRotation();
    MoveCharacterForward();
    ClampPosition();
}

void PlayerMovement::ClampRotation() {
    const engine::Vector3 e = transform().eulerAngles();
    const float bound = playerRotationBounds;
    float y = e.y;
    if (y > 180.0f && y < 360.0f - bound)
        y = 360.0f - bound;
    else if (y < 180.0f && y > bound)
        y = bound;
    transform().SetEulerAngles({e.x, y, e.z});
}

void PlayerMovement::MoveCharacterForward() {
    transform().Translate(engine::Vector3::forward() *
                              (_currentMovementSpeed * engine::Time::fixedDeltaTime()),
                          engine::Space::Self);
}

void PlayerMovement::ClampPosition() {
    engine::Vector3 p = transform().position();
    p.x = engine::Mathf::Clamp(p.x, -xAxisClamp, xAxisClamp);
    if (_hasZConstraint && p.z >= _currentZConstraint) p.z = _currentZConstraint;
    transform().SetPosition(p);
}

bool PlayerMovement::IsInputInCharacterBounds() const {
    const engine::Vector3 m = engine::Input::mousePosition();
    const double w = engine::Screen::width();
    const double h = engine::Screen::height();
    const double x = m.x;
    const double y = m.y;
    return 0.45 * w < x && x < 0.65 * w && 0.3 * h < y && y < 0.5 * h;
}

void PlayerMovement::CheckSwipe() {
    const engine::Vector2 pointer = Pointer();
    if (engine::Input::GetMouseButtonDown(0) && IsInputInCharacterBounds()) {
        _isDragging = true;
        _dragStart = pointer;
    } else if (_swipePressWaiting &&
               (engine::Input::GetMouseButton(0) || engine::Input::GetMouseButtonUp(0))) {
        _isDragging = true;
        _dragStart = _swipePress;
    }
    _swipePressWaiting = false;
    auto* gm = GameManager::Instance();
    if (_isDragging) {
        if (pointer.y < _dragStart.y - dragTriggerThreshold && _state == PlayerState::Aiming) {
            const float forward = engine::Mathf::Clamp(
                (_dragStart.y - pointer.y) * shootMultiplier / inputToForceDivisor, minForce, maxForce);
            DrawTrejectory({0, yForce, forward});
            if (SlowTimeOnAim)
                if (auto* slowMo = SlowMo::Instance()) slowMo->DoSlowMoShoot();
        } else {
            HideTrajectory();
            // The final-shoot area keeps its own slow motion.
            if (SlowTimeOnAim && !(gm && gm->IsPlayerIsInFinalShootArea))
                if (auto* slowMo = SlowMo::Instance()) slowMo->CancelSlowMoShoot();
        }
    }
    if (engine::Input::GetMouseButtonUp(0) && _isDragging) {
        engine::Time::SetTimeScale(1);
        if (pointer.y < _dragStart.y - dragTriggerThreshold && _dragStart.y > pointer.y) {
            // The kicker stops counting as the carrier at once, before the ball changes hands.
            sceneObject().SetTag("NPC");
            _state = PlayerState::Shoot;
            OnAnimationStateChange.Invoke(PlayerAnimationState::Shooting);
        }
        _isDragging = false;
        HideTrajectory();
    }
}

BallPhysics* PlayerMovement::FindBallPhysics() {
    if (!_ballPhysics || _ballPhysics->IsDestroying()) _ballPhysics = engine::FindObjectOfType<BallPhysics>();
    return _ballPhysics.Get();
}

void PlayerMovement::DrawTrejectory(engine::Vector3 force) {
    BallPhysics* ball = FindBallPhysics();
    if (ball) {
        ball->SetShootForce(force);
    } else if (!_reportedNoBall) {
        _reportedNoBall = true;
        engine::Log::Warningf("PlayerMovement on \"{}\": no ball in the scene to aim", sceneObject().name());
    }
    const float g = engine::Physics::gravity().y;
    dotPoints.clear();
    if (_indicator) _indicator->SetActive(false);
    if (dotCount <= 0) return;
    // Without a ball or without downward gravity there is no flight to draw.
    if (!ball || !(g < 0.0f)) {
        HideTrajectory();
        return;
    }
    const engine::Vector3 origin = shootPosition ? shootPosition->position() : transform().position();
    auto pointAt = [&](int i) {
        const float t = ((force.y + force.y) / g) / static_cast<float>(dotCount) * static_cast<float>(i);
        return origin - ball->BallPositionAt(t);
    };
    auto place = [&](int i, engine::Vector3 p) {
        dotPoints.push_back(p);
        engine::SceneObject* dot =
            static_cast<size_t>(i) < dots.size() ? dots[static_cast<size_t>(i)].Get() : nullptr;
        if (!dot) return;
        dot->SetActive(true);
        engine::Transform& dt = dot->transform();
        dt.SetPosition(p);
        const engine::Vector3 local = dt.localPosition();
        dt.SetLocalPosition({0, local.y, local.z});
    };
    auto stopAt = [&](int i, engine::Vector3 p) {
        if (_indicator) {
            _indicator->transform().SetPosition(p);
            _indicator->SetActive(true);
        }
        // Nothing of the arc shows past the hit, not even dots left from an earlier frame.
        for (size_t k = static_cast<size_t>(i); k < dots.size(); ++k)
            if (dots[k]) dots[k]->SetActive(false);
    };
    // Invisible volumes (sensors, area slices) must not cut the arc short: only solid things count.
    // Nor does the ball being aimed: the arc starts inside it, and it would end the arc at once.
    if (_dotsCanBeHit) {
        for (int i = 0; i < dotCount; ++i) {
            const engine::Vector3 p = pointAt(i);
            place(i, p);
            if (i == 0) continue;
            const engine::Vector3 from = dotPoints[static_cast<size_t>(i) - 1];
            if (ArcMeetsSomething(from, p - from, ball)) return stopAt(i, p);
        }
        return;
    }
    // Dots nothing can hit: where they stand cannot change what the arc meets, so every segment is
    // cast first, against one world (a dot moved between casts would make each cast sync it again).
    _arcPoints.clear();
    for (int i = 0; i < dotCount; ++i)
        _arcPoints.push_back(pointAt(i));
    int hit = -1;
    for (int i = 1; i < dotCount && hit < 0; ++i) {
        const engine::Vector3 from = _arcPoints[static_cast<size_t>(i) - 1];
        if (ArcMeetsSomething(from, _arcPoints[static_cast<size_t>(i)] - from, ball)) hit = i;
    }
    for (int i = 0; i <= (hit < 0 ? dotCount - 1 : hit); ++i)
        place(i, _arcPoints[static_cast<size_t>(i)]);
    if (hit >= 0) stopAt(hit, _arcPoints[static_cast<size_t>(hit)]);
}

bool PlayerMovement::ArcMeetsSomething(engine::Vector3 from, engine::Vector3 step,
                                       const BallPhysics* ball) const {
    const engine::SceneObject* own = ball ? &ball->sceneObject() : nullptr;
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(from, step, step.Magnitude(), engine::Physics::DefaultRaycastLayers,
                                     engine::QueryTriggerInteraction::Ignore)) {
        bool isBall = false;
        for (const engine::Transform* t = hit.collider ? &hit.collider->transform() : nullptr; t && own;
             t = t->parent())
            isBall |= &t->sceneObject() == own;
        if (!isBall) return true;
    }
    return false;
}

void PlayerMovement::HideTrajectory() {
    for (auto& dot : dots)
        if (dot) dot->SetActive(false);
    if (_indicator) _indicator->SetActive(false);
}

void PlayerMovement::ForceShoot() {
    _state = PlayerState::Shoot;
    OnAnimationStateChange.Invoke(PlayerAnimationState::Shooting);
}

engine::Vector3 PlayerMovement::CalculateShootForce(engine::Vector2 rawForce) const {
    return {0, yForce, engine::Mathf::Clamp(rawForce.y / inputToForceDivisor, minForce, maxForce)};
}

void PlayerMovement::ZConstraint(float z) {
    _currentZConstraint = z;
    _hasZConstraint = true;
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::PlayerMovement) {
    using Vantoro::PlayerMovement;
    type.Field("inputToForceDivisor", &PlayerMovement::inputToForceDivisor);
    type.Field("minForce", &PlayerMovement::minForce);
    type.Field("maxForce", &PlayerMovement::maxForce);
    type.Field("yForce", &PlayerMovement::yForce);
    type.Field("dragTriggerThreshold", &PlayerMovement::dragTriggerThreshold);
    type.Field("dotCount", &PlayerMovement::dotCount);
    type.Field("dotTemplate", &PlayerMovement::dotTemplate);
    type.Field("dotHitIndicator", &PlayerMovement::dotHitIndicator);
    type.Field("SlowTimeOnAim", &PlayerMovement::SlowTimeOnAim);
    type.Field("ballTemplate", &PlayerMovement::ballTemplate);
    type.Field("shootPosition", &PlayerMovement::shootPosition);
    type.Field("shootMultiplier", &PlayerMovement::shootMultiplier);
    type.Field("scaleDownCloserDots", &PlayerMovement::scaleDownCloserDots);
    type.Field("animateDots", &PlayerMovement::animateDots);
    type.Field("movementSpeed", &PlayerMovement::movementSpeed);
    type.Field("sensitivity", &PlayerMovement::sensitivity);
    type.Field("playerRotationBounds", &PlayerMovement::playerRotationBounds);
    type.Field("xAxisClamp", &PlayerMovement::xAxisClamp);
    type.Field("headingDeadZone", &PlayerMovement::headingDeadZone);
    type.Operation("ForceShoot", &PlayerMovement::ForceShoot);
    type.Operation("HideTrajectory", &PlayerMovement::HideTrajectory);
    type.Operation("ZConstraint", &PlayerMovement::ZConstraint);
}
