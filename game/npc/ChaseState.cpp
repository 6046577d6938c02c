/*
 * Runs the keeper at the player each tick and picks the state that follows. Enter subscribes to
 * the ball's launch event and Exit undoes it; in between, Tick either breaks off to
 * PrepareToInterceptState or moves, turns and tackles within reach.
 */
#include "game/npc/ChaseState.h"

#include "engine/core/Time.h"
#include "game/npc/AnimatorParameters.h"
#include "game/npc/GoalKeeperStateMachine.h"
#include "game/npc/PrepareToInterceptState.h"
#include "game/npc/TackleState.h"

namespace Vantoro::GoalKeeper {

void ChaseState::Enter() {
    GoalkeeperBaseState::Enter();
    GoalKeeperStateMachine* owner = Owner();
    if (engine::Animator* animator = Animator()) animator->SetBool(Params::Run, true);
    if (BallPhysics* physics = owner->Ball ? owner->Ball->Physics() : nullptr) {
        physics->BallLaunched.Add(this, &ChaseState::Handle_BallLaunched);
        _launches = physics;
    }
}

void ChaseState::Exit() {
    GoalkeeperBaseState::Exit();
    // Uses the remembered physics, not the owner's Ball, which may have changed since Enter.
    if (BallPhysics* physics = _launches.Get())
        physics->BallLaunched.Remove(this, &ChaseState::Handle_BallLaunched);
    _launches = {};
}

void ChaseState::Handle_BallLaunched(engine::Vector3, engine::Vector3) {
    // Only noted here; Tick acts on it once the ball is also within threatening distance.
    _isBallLaunched = true;
}

void ChaseState::MoveAI(engine::Vector3 target) {
    engine::Transform& self = Owner()->transform();
    // The step scales with frame time: 13.5 units a second over 0.02 seconds is 0.27 units, and
    // MoveTowards does not overshoot the target.
    self.SetPosition(
        engine::Vector3::MoveTowards(self.position(), target, _speed * engine::Time::deltaTime()));
}

void ChaseState::Tick() {
    GoalKeeperStateMachine* owner = Owner();
    if (!owner->Player) return;
    if (_isBallLaunched && owner->IsBallWithinThreateningDistance()) {
        if (engine::Animator* animator = Animator()) animator->SetBool(Params::Run, false);
        owner->ChangeState<PrepareToInterceptState>();
        // Without this return the tick would go on moving him and could request TackleState on top
        // of the switch just made.
        return;
    }
    const engine::Vector3 p = owner->Player->position();
    MoveAI(p);
    engine::Transform& self = owner->transform();
    const engine::Vector3 x = self.position();
    // He faces a point 10 / 1.2, about 8.33 units, further along z than the player, though he runs
    // at the player himself.
    const engine::Vector3 look =
        engine::Vector3(p.x - x.x, p.y - x.y, p.z + _tackleDistance / 1.2f - x.z).Normalized();
    // A zero vector has no direction to look in, so the rotation is left alone.
    if (look.SqrMagnitude() > 0)
        self.SetRotation(engine::Quaternion::Slerp(self.rotation(), engine::Quaternion::LookRotation(look),
                                                   engine::Time::deltaTime() * _rotationSpeed));
    if (engine::Vector3::Distance(self.position(), p) < _tackleDistance) owner->ChangeState<TackleState>();
}

} // namespace Vantoro::GoalKeeper
