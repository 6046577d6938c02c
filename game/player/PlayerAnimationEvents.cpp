/*
 * Handles the events of the footballer's clips and turns them into a kick, playback speed changes
 * and footstep sounds. A kick runs in two stages: its start subscribes the ball to the event, and
 * its release invokes and empties that event. Whether the event is empty is thus the sign of a
 * pending kick, which the kick state also reads when it is left.
 */
#include "game/player/PlayerAnimationEvents.h"

#include "engine/core/Random.h"
#include "engine/scene/Reflect.h"
#include "game/player/Ball.h"
#include "game/presentation/SoundManager.h"

namespace Vantoro {

void PlayerAnimationEvents::OnCreate() {
    _animator = GetComponent<engine::Animator>();
}

void PlayerAnimationEvents::OnPlayerHasStartedToShoot() {
    Ball* ball = Ball::Instance();
    // A kick clip started twice before its release still kicks once.
    if (ball && !OnPlayerHasShotTheBall.Contains(ball, &Ball::OnBallShoot))
        OnPlayerHasShotTheBall.Add(ball, &Ball::OnBallShoot);
}

void PlayerAnimationEvents::OnPlayerShoot() {
    if (!OnPlayerHasShotTheBall.Empty()) OnPlayerHasShotTheBall.Invoke();
    // Clearing after the call disarms the kick, so a second release finds the event empty and
    // launches nothing until another start arms it.
    OnPlayerHasShotTheBall.Clear();
}

void PlayerAnimationEvents::OnPlayerIsAboutToFinalShoot() {
    // Speed 0 holds the pose; the next handler resumes at 0.3, under a third of normal speed. Once
    // the flag is true, both leave the speed alone.
    if (!_finalShotHasTakenPlace && _animator) _animator->speed = 0;
}

void PlayerAnimationEvents::OnPlayerHasStartedToFinalShoot() {
    if (!_finalShotHasTakenPlace && _animator) _animator->speed = 0.3f;
}

void PlayerAnimationEvents::OnPlayerStep() {
    const int foot = engine::Random::Range(0, 2);
    if (auto* ambience = AmbienceManager::Instance())
        ambience->PlayAudio(foot == 0 ? AudioLabel::FootStep1 : AudioLabel::FootStep2);
}

void PlayerAnimationEvents::Reflect(engine::TypeBuilder<PlayerAnimationEvents>& type) {
    type.Field("_finalShotHasTakenPlace", &PlayerAnimationEvents::_finalShotHasTakenPlace);
    type.Operation("OnPlayerHasStartedToShoot", &PlayerAnimationEvents::OnPlayerHasStartedToShoot);
    type.Operation("OnPlayerShoot", &PlayerAnimationEvents::OnPlayerShoot);
    type.Operation("OnPlayerIsAboutToFinalShoot", &PlayerAnimationEvents::OnPlayerIsAboutToFinalShoot);
    type.Operation("OnPlayerHasStartedToFinalShoot", &PlayerAnimationEvents::OnPlayerHasStartedToFinalShoot);
    type.Operation("OnPlayerHasFinalShotTheBall", &PlayerAnimationEvents::OnPlayerHasFinalShotTheBall);
    type.Operation("OnPlayerStep", &PlayerAnimationEvents::OnPlayerStep);
    type.Operation("ChestBumpFinish", &PlayerAnimationEvents::ChestBumpFinish);
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::PlayerAnimationEvents) {
    Vantoro::PlayerAnimationEvents::Reflect(type);
}
