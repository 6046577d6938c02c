/*
 * Lets a waiting teammate receive a pass. The ball detector starts a routine that runs him
 * sideways to where the ball's flight crosses his z plane, and the catcher trigger or a slow ball
 * at his feet leads to CatchingTheBall. That method ends the run, attaches the ball to the holder
 * and announces the new owner. _ballCaught closes every path that could start or continue an
 * approach.
 */
#include "game/npc/NpcBallCatcher.h"

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "game/foundation/MathHelpers.h"
#include "game/match/GameManager.h"
#include "game/player/Ball.h"
#include "game/player/BallCatcherTrigger.h"
#include "game/player/BallDetector.h"
#include "game/player/BallPhysics.h"
#include "game/presentation/SoundManager.h"

#include <cmath>

namespace Vantoro {

namespace {
constexpr float CatchingGap = 0.5f;

// Zero must stay zero: side 0 means the ball comes straight at him, with no direction to run or
// overshoot.
float Sign(float v) {
    return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}
bool IsFinite(engine::Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
engine::Quaternion Yaw(float degrees) {
    return engine::Quaternion::Euler(0, degrees, 0);
}
} // namespace

void NpcBallCatcher::SetBallHolder(BallHolder* holder) {
    _ballHolder = holder;
}

void NpcBallCatcher::OnCreate() {
    // The search includes inactive children, since these sensor objects get switched off at times.
    _ballDetector = GetComponentInChildren<BallDetector>(true);
    if (_ballDetector) _ballDetector->OnBallDetector.Add(this, &NpcBallCatcher::BallDetected);
    _ballCatcherTrigger = GetComponentInChildren<BallCatcherTrigger>(true);
    if (_ballCatcherTrigger) _ballCatcherTrigger->OnCanCatchBall.Add(this, &NpcBallCatcher::CatchingTheBall);
}

void NpcBallCatcher::OnStart() {
    if (auto* gm = GameManager::Instance()) {
        gm->onBallOutOfPlayZone.Add(this, &NpcBallCatcher::BallOutOfZoneListener);
        // Kept so that OnDestroy unsubscribes from the same manager, whatever Instance returns by
        // then.
        _match = gm;
    }
}

void NpcBallCatcher::OnDestroy() {
    if (auto* gm = _match.Get()) gm->onBallOutOfPlayZone.Remove(this, &NpcBallCatcher::BallOutOfZoneListener);
}

void NpcBallCatcher::OnEnable() {
    OnStateChange.Invoke(PlayerAnimationState::WaitingForBall);
    // Turn round to face the passer.
    transform().Rotate(engine::Vector3::up(), 180.0f);
    if (_ballDetector) _ballDetector->sceneObject().SetActive(true);
    if (_ballCatcherTrigger) _ballCatcherTrigger->sceneObject().SetActive(true);
}

void NpcBallCatcher::OnDisable() {
    if (_ballDetector) {
        _ballDetector->OnBallDetector.Remove(this, &NpcBallCatcher::BallDetected);
        _ballDetector->sceneObject().SetActive(false);
    }
    if (_ballCatcherTrigger) {
        _ballCatcherTrigger->OnCanCatchBall.Remove(this, &NpcBallCatcher::CatchingTheBall);
        _ballCatcherTrigger->sceneObject().SetActive(false);
    }
}

void NpcBallCatcher::OnPhysicsStep() {
    if (_ballCaught) return;
    Ball* ball = Ball::Instance();
    // CatchingTheBall changes the tag to "Ball", so a ball that has been received no longer
    // qualifies here.
    if (!ball || ball->IsDestroying() || !ball->sceneObject().CompareTag("ShotBall") || !ball->Physics())
        return;
    const engine::Vector3 b = ball->Position();
    const engine::Vector3 p = transform().position();
    // Reach is measured on the ground plane only; height has its own limit below.
    const float dx = b.x - p.x, dz = b.z - p.z;
    // Only a ball down at his feet: one in the air is for the chest catch.
    if (dx * dx + dz * dz > reachAtRest * reachAtRest || b.y > p.y + 0.6f) return;
    if (ball->Physics()->Velocity().Magnitude() > restSpeed) return;
    CatchingTheBall(ball);
}

void NpcBallCatcher::BallDetected(Ball* ball) {
    // After a catch the ball is his own: a late report must not turn him.
    if (_tryingToCatchTheBall || _ballCaught) return;
    _ball = ball;
    _tryingToCatchTheBall = true;
    _approach = StartRoutine(TryToCatchTheBall(ball));
}

engine::Routine NpcBallCatcher::TryToCatchTheBall(Ball* ballToCatch) {
    const engine::Ref<Ball> ball = ballToCatch;
    const engine::Vector3 p = transform().position();
    engine::Vector3 intersection = p;
    if (ball && ball->Physics())
        intersection = CommonUI::MathHelpers::LinePlaneIntersection(
            ball->Position(), ball->Physics()->Destination(), {0, 0, -1}, p);
    // A ball without a flight line (no forward speed) crosses nowhere: he stays where he is.
    if (!IsFinite(intersection)) intersection = p;
    // Positive when the crossing lies to his -x side. Standing at 2 with a crossing at 5 gives -3,
    // side -1 and a yaw of +90, so forward is +x, towards the crossing.
    float xAxesSubtraction = p.x - intersection.x;
    const float side = Sign(xAxesSubtraction);
    transform().SetRotation(Yaw(-90.0f * side));

    for (;;) {
        if (_ballCaught || !_ballCatcherTrigger) co_return;
        // Checked on every pass, so a ball that leaves play also ends the wait after he has
        // arrived.
        if (!_ballAvailableToCatch) {
            engine::Log::Info("<color=red> Ball IS Out Side Of Play Zone </color>");
            OnStateChange.Invoke(PlayerAnimationState::Idle);
            transform().SetRotation(Yaw(180));
            co_return;
        }
        // A frame long enough to carry him past the whole catching window counts as arrived too,
        // or he would run on along his line for good.
        const bool passed = side != 0 && Sign(xAxesSubtraction) == -side;
        // Once arrived, the routine keeps looping and holds him in place until the catch stops it
        // or the ball goes out.
        if (std::fabs(xAxesSubtraction) <= CatchingGap || passed) {
            _ballCatcherTrigger->sceneObject().SetActive(true);
            OnStateChange.Invoke(PlayerAnimationState::Idle);
            transform().SetRotation(Yaw(180));
            co_await engine::NextFrame{};
            continue;
        }
        // The catching trigger is off during the run, so it cannot report a catch before he
        // arrives.
        _ballCatcherTrigger->sceneObject().SetActive(false);
        OnStateChange.Invoke(PlayerAnimationState::Running);
        // Read before the step, so the next pass tests where he stood before this frame's move.
        xAxesSubtraction = transform().position().x - intersection.x;
        transform().Translate(engine::Vector3::forward() * (runningSpeed * engine::Time::deltaTime()));
        co_await engine::NextFrame{};
    }
}

void NpcBallCatcher::CatchingTheBall(Ball* ball) {
    if (!ball) return;
    if (!_ballHolder) {
        // OnPhysicsStep can come back here on each step while the ball lies at his feet, so the
        // error is logged once.
        if (!_reportedMissingHolder)
            engine::Log::Errorf("{} has no ball holder to catch the ball in", sceneObject().name());
        _reportedMissingHolder = true;
        return;
    }
    // The approach is stopped first; left running, it could replace ChestBumping with Idle or
    // Running.
    if (_approach) StopRoutine(_approach);
    _approach = {};
    OnStateChange.Invoke(PlayerAnimationState::ChestBumping);
    // The thud of the ball on his chest tells the player the pass arrived.
    if (auto* sound = SoundManager::Instance()) sound->PlayAudio(AudioLabel::BallHit);
    // Listeners run before _ballCaught is set and before the ball is attached to the holder.
    OnBallCaught.Invoke();
    _ball = ball;
    _ballCaught = true;
    ball->sceneObject().SetTag("Ball");
    ball->transform().SetParent(&_ballHolder->transform());
    ball->MoveTowards(&_ballHolder->transform());
    // Announced last, so listeners find the ball already tagged and parented to its new owner.
    Ball::onBallChangeOwner.Invoke(&transform());
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::NpcBallCatcher) {
    using Vantoro::NpcBallCatcher;
    type.Field("runningSpeed", &NpcBallCatcher::runningSpeed);
    type.Field("reachAtRest", &NpcBallCatcher::reachAtRest);
    type.Field("restSpeed", &NpcBallCatcher::restSpeed);
    // Reachable by name as well as through the subscription to the match manager's event.
    type.Operation("BallOutOfZoneListener", &NpcBallCatcher::BallOutOfZoneListener);
}
