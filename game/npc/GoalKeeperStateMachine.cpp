/*
 * Holds the keeper's shared knowledge and registers the states that act on it. OnCreate finds the
 * ball and player and wires OnCatchBall to both this machine and the ball's physics; a catch then
 * parents the ball to the right hand, and OnUpdate pins it there. The distance and target queries
 * are what states use to decide on a change.
 */
#include "game/npc/GoalKeeperStateMachine.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/npc/CaughtBallState.h"
#include "game/npc/ChaseState.h"
#include "game/npc/DestroyState.h"
#include "game/npc/DiveState.h"
#include "game/npc/IdleState.h"
#include "game/npc/IgnoreBallState.h"
#include "game/npc/MissedShotState.h"
#include "game/npc/PrepareToInterceptState.h"
#include "game/npc/TackleState.h"
#include "game/npc/TendGoalState.h"

namespace Vantoro::GoalKeeper {

void GoalKeeperStateMachine::OnCreate() {
    _instance = this;
    if (!Movement) Movement = GetComponent<CharacterMovement>();
    if (!Ball) Ball = Vantoro::Ball::Instance();
    // A tagged player replaces whatever was assigned; otherwise the assigned one stays.
    if (engine::SceneObject* player = engine::World::Get().FindWithTag("Player"))
        Player = &player->transform();
    OnCatchBall.Add(this, &GoalKeeperStateMachine::Handle_OnCatchBall);
    if (Ball)
        if (BallPhysics* physics = Ball->Physics()) {
            OnCatchBall.Add(physics, &BallPhysics::Handle_OnCatchBall);
            // Ball is public and may change later, so the physics actually subscribed is
            // remembered for OnDestroy.
            _catchListener = physics;
        }
}

void GoalKeeperStateMachine::OnDestroy() {
    // The states are no engine objects: the current one withdraws from the ball and the bus itself.
    if (auto state = CurrentState()) state->Exit();
    // Cleared after Exit, so the machine no longer holds a state that was already left.
    SetCurrentState(nullptr);
    OnCatchBall.RemoveAll(this);
    if (BallPhysics* physics = _catchListener.Get())
        OnCatchBall.Remove(physics, &BallPhysics::Handle_OnCatchBall);
}

void GoalKeeperStateMachine::AddStates() {
    AddState<IdleState>();
    AddState<TendGoalState>();
    AddState<PrepareToInterceptState>();
    AddState<IgnoreBallState>();
    AddState<CaughtBallState>();
    AddState<MissedShotState>();
    AddState<DiveState>();
    AddState<ChaseState>();
    AddState<TackleState>();
    AddState<DestroyState>();
    SetInitialState<IdleState>();
}

void GoalKeeperStateMachine::OnUpdate() {
    StateMachine::OnUpdate();
    // Runs after the base update. Local zero is the hand's origin once Handle_OnCatchBall has
    // parented the ball to it.
    if (_isballCaught && Ball) Ball->transform().SetLocalPosition({0, 0, 0});
}

void GoalKeeperStateMachine::Handle_OnCatchBall() {
    _isballCaught = true;
    if (Ball && rightHand) Ball->transform().SetParent(rightHand.Get());
}

float GoalKeeperStateMachine::DistanceOfBallToGoal() const {
    // With no ball the distance is infinite, so both range checks below fail for any finite range.
    if (!Ball) return engine::Mathf::Infinity;
    return engine::Vector3::Distance(Ball->transform().position(), Position());
}

bool GoalKeeperStateMachine::IsBallInShootRange() {
    // The ball's own shooting distance overwrites shootRange, so the configured value counts only
    // until a ball with physics is read.
    if (Ball)
        if (BallPhysics* physics = Ball->Physics()) shootRange = physics->ShootDistnce();
    return DistanceOfBallToGoal() <= shootRange;
}

bool GoalKeeperStateMachine::IsBallWithinThreateningDistance() const {
    return DistanceOfBallToGoal() <= 20;
}

bool GoalKeeperStateMachine::IsShotOnTarget() const {
    return goal && goal->IsPositionWithinGoalMouth(BallInitialPosition, BallHitTarget);
}

float GoalKeeperStateMachine::ReaimInterval() const {
    // Higher skill re-aims sooner: 0 gives 2 s and 0.5 gives 1 s. Skill 1 gives exactly zero,
    // which is replaced by 0.2 s.
    const float interval = 2 * (1 - Skill);
    return interval == 0 ? 0.2f : interval;
}

} // namespace Vantoro::GoalKeeper

ENGINE_REFLECT(Vantoro::GoalKeeper::GoalKeeperStateMachine) {
    using M = Vantoro::GoalKeeper::GoalKeeperStateMachine;
    type.Field("IsInField", &M::IsInField);
    type.Field("Movement", &M::Movement);
    type.Field("WalkableMask", &M::WalkableMask);
    type.Field("Skill", &M::Skill);
    type.Field("TendGoalSpeed", &M::TendGoalSpeed);
    type.Field("DiveDistance", &M::DiveDistance);
    type.Field("Height", &M::Height);
    type.Field("shootRange", &M::shootRange);
    type.Field("Animator", &M::Animator);
    type.Field("Ball", &M::Ball);
    type.Field("goal", &M::goal);
    type.Field("ModelRoot", &M::ModelRoot);
    type.Field("rightHand", &M::rightHand);
    type.Field("FeetDistanceToGround", &M::FeetDistanceToGround);
    type.Field("Player", &M::Player);
    // Calling this by name takes the ball in hand without notifying the other OnCatchBall
    // listeners.
    type.Operation("Handle_OnCatchBall", &M::Handle_OnCatchBall);
}
