/*
 * Repeats a run and a rest, held in _running and _rest. Run puts the object at start, OnUpdate
 * moves it to end, and either a Shooting state or the arrival begins the pause that leads back to
 * Run. Run raises Running on the very event the listener is subscribed to, and the listener lets
 * that state pass.
 */
#include "game/prototypes/sandbox/SandboxRunner.h"

#include "engine/core/Time.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "game/player/PlayerMovement.h"

#include <functional>

void SandboxRunner::OnStart() {
    _movement = GetComponent<Vantoro::PlayerMovement>();
    if (auto* m = _movement.Get())
        m->OnAnimationStateChange.Add(this, &SandboxRunner::AnimationStateListener);
    Run();
}

void SandboxRunner::OnDestroy() {
    if (auto* m = _movement.Get())
        m->OnAnimationStateChange.Remove(this, &SandboxRunner::AnimationStateListener);
}

void SandboxRunner::Run() {
    transform().SetPosition(start);
    _running = true;
    // The same call the run's first touch makes: his animation controller plays the run.
    if (auto* m = _movement.Get()) m->OnAnimationStateChange.Invoke(Vantoro::PlayerAnimationState::Running);
}

void SandboxRunner::AnimationStateListener(Vantoro::PlayerAnimationState state) {
    // A Shooting state that arrives during the rest is ignored, so it neither adds a kick nor
    // lengthens the pause.
    if (state != Vantoro::PlayerAnimationState::Shooting || !_running) return;
    ++_kicks;
    _running = false;
    _rest = restTime;
}

void SandboxRunner::OnUpdate() {
    if (!_running) {
        _rest -= engine::Time::deltaTime();
        if (_rest <= 0) Run();
        return;
    }
    const engine::Vector3 next =
        engine::Vector3::MoveTowards(transform().position(), end, speed * engine::Time::deltaTime());
    transform().SetPosition(next);
    if ((next - end).SqrMagnitude() < 1e-6f) {
        _running = false;
        _rest = restTime;
    }
}

ENGINE_REFLECT(SandboxRunner) {
    type.Field("start", &SandboxRunner::start);
    type.Field("end", &SandboxRunner::end);
    type.Field("speed", &SandboxRunner::speed);
    type.Field("restTime", &SandboxRunner::restTime);
}
