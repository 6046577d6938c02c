/*
 * Runs a three-state cycle around one ball. Charging spawns it behind the shot point and rolls it
 * in; Ready waits for a touch; DirectionAndPower times the swipe until release fires the ball or
 * the timeout destroys it, and then Charging begins again. OnUpdate drives the states, while
 * OnPhysicsStep pins the ball in the last two. Subclasses hook in through Halted, AfterLaunch and
 * AfterDetach.
 */
#include "game/prototypes/hoop/ShooterBase.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "game/prototypes/hoop/ShotBall.h"

namespace {
engine::Vector2 Pointer() {
    const engine::Vector3 m = engine::Input::mousePosition();
    return {m.x, m.y};
}
} // namespace

void ShooterBase::OnStart() {
    // A negative x means no touch is pending; CheckTouch tests for it.
    touchPos.x = -1;
    if (!cameraForShooter || !ballTemplate || !shotPoint)
        engine::Log::Errorf(
            "{} on \"{}\" needs cameraForShooter, ballTemplate and shotPoint; it shoots nothing", TypeName(),
            sceneObject().name());
}

void ShooterBase::OnUpdate() {
    if (!cameraForShooter || !ballTemplate || !shotPoint || Halted()) return;
    switch (state) {
    case ShotState::Charging:
        // Charge must run first: CheckTouch may move on to DirectionAndPower, which Charge would
        // overwrite with Ready if it ran afterwards.
        Charge();
        CheckTouch();
        break;
    case ShotState::Ready:
        CheckTouch();
        break;
    case ShotState::DirectionAndPower:
        CheckShot();
        break;
    }
}

void ShooterBase::OnPhysicsStep() {
    // Between rolling in and the shot the ball is held still.
    if (state == ShotState::Charging || !ballRigidbody) return;
    ballRigidbody->SetVelocity(engine::Vector3::zero());
    ballRigidbody->SetAngularVelocity(engine::Vector3::zero());
}

// Spawns a ball only when none is held, so later calls just watch it approach. A failed spawn
// leaves the state at Charging and is tried again on the next update.
void ShooterBase::Charge() {
    if (!objBall) {
        engine::SceneObject* ball = engine::Instantiate(*ballTemplate, &transform());
        if (!ball) return; // the loader has logged why
        ball->AddComponent<ShotBall>();
        objBall = ball;
        ballRigidbody = ball->GetComponent<engine::Rigidbody>();
        const engine::Vector3 local = shotPoint->localPosition();
        const engine::Transform* frame = shotPoint->parent();
        // The offset is taken along the parent's z axis, then converted to world space; a local z
        // of 5 and an offset of 1 start the ball at 4. Without a parent, local and world positions
        // are the same.
        const engine::Vector3 behind{local.x, local.y, local.z - offsetZShotPoint};
        ball->transform().SetPosition(frame ? frame->TransformPoint(behind) : behind);
        ball->transform().SetEulerAngles(shotPoint->eulerAngles());
        if (ballRigidbody) {
            ballRigidbody->SetVelocity(engine::Vector3::zero());
            ballRigidbody->AddForce(shotPoint->forward() * powerToRoll, engine::ForceMode::Impulse);
        }
    }
    // Close enough counts as arrived: the ball is snapped onto the point, and OnPhysicsStep then
    // cancels its remaining roll.
    if (engine::Vector3::Distance(objBall->transform().position(), shotPoint->position()) < 0.2f) {
        objBall->transform().SetPosition(shotPoint->position());
        state = ShotState::Ready;
    }
}

void ShooterBase::CheckTouch() {
    const engine::Vector2 pointer = Pointer();
    // A pending touch becomes a swipe at the first pointer movement. The clock starts here, not at
    // the touch, so a finger resting on the ball costs no power.
    if (touchPos.x >= 0) {
        if (pointer.x != touchPos.x || pointer.y != touchPos.y) {
            touchPos.x = -1;
            startTime = engine::Time::time();
            state = ShotState::DirectionAndPower;
        }
        return;
    }
    if (!engine::Input::GetMouseButtonDown(0)) return;
    const engine::Ray ray = cameraForShooter->ScreenPointToRay(engine::Input::mousePosition());
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, 100.0f)) return;
    auto* marker = hit.sceneObject()->GetComponent<ShotBall>();
    // Only a marked ball that has not been touched yet is accepted.
    if (!marker || marker->isActive()) return;
    marker->ChangeActive();
    touchPos = pointer;
    shotPower = 0;
}

void ShooterBase::CheckShot() {
    const float t = engine::Time::time() - startTime;
    if (engine::Input::GetMouseButtonUp(0)) {
        if (objBall) Shoot(t);
        ForgetBall();
        state = ShotState::Charging;
    }
    // On a release after the timeout both blocks run. ForgetBall has already emptied objBall by
    // then, so the ball just fired is not destroyed.
    if (t > timeoutForShot) {
        if (objBall) engine::Destroy(objBall.Get());
        ForgetBall();
        state = ShotState::Charging;
    }
}

// Linear between the two times and clamped outside them. With the defaults, 0.375 s gives along =
// 1750 / 3500 = 0.5 and a power of 12 - 0.5 * 9 = 7.5. Equal times give a zero span, which would
// divide by zero without the check below.
float ShooterBase::PowerFor(float t) const {
    if (t < shotTimeMin) return shotPowerMax;
    if (t > shotTimeMax) return shotPowerMin;
    // Scaled to ten-thousandths of a second first, as the tuning was made with.
    const float span = shotTimeMax * 10000.0f - shotTimeMin * 10000.0f;
    const float along = span > 0 ? (t * 10000.0f - shotTimeMin * 10000.0f) / span : 0.0f;
    return shotPowerMax - along * (shotPowerMax - shotPowerMin);
}

void ShooterBase::Shoot(float swipeTime) {
    engine::SceneObject& ball = *objBall;
    shotPower = PowerFor(swipeTime);
    const engine::Vector3 pointer = engine::Input::mousePosition();
    const engine::Vector3 aim = cameraForShooter->ScreenToWorldPoint({pointer.x, pointer.y, targetZ});
    const engine::Vector3 from = shotPoint->position();
    // Weaker shots are aimed higher: with offsetY at 100, power 12 adds about 8.3 to the aim
    // height and power 3 about 33.3.
    const float lift = shotPower != 0 ? offsetY / shotPower : 0.0f;
    direction = engine::Vector3{aim.x - from.x, aim.y + lift - from.y, aim.z - from.z}.Normalized();
    if (ballRigidbody) {
        ballRigidbody->SetVelocity(direction * shotPower);
        ballRigidbody->AddTorque(shotPoint->right() * -torque);
    }
    // The first hook still sees the ball as a child of the shooter; the second sees it detached.
    AfterLaunch(ball);
    ball.transform().SetParent(nullptr, true);
    AfterDetach(ball);
}

// Only drops the references; the ball itself lives on unless the caller destroys it. An empty
// objBall is what makes Charge spawn the next one.
void ShooterBase::ForgetBall() {
    objBall = {};
    ballRigidbody = {};
}
