#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Layers.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Transform.h"
#include "game/foundation/fsm/StateMachine.h"
#include "game/player/Ball.h"
#include "game/player/BallPhysics.h"
#include "game/player/CharacterMovement.h"
#include "game/player/Goal.h"
#include "game/player/GoalTrigger.h"

namespace Vantoro::GoalKeeper {

/// The goalkeeper's brain: his tuning, what he knows of the ball and the goal, the questions every
/// state asks, the catch, and his ten states.
class GoalKeeperStateMachine : public CommonUI::FSM::StateMachine {
public:
    /// The keeper created last; the tending state reads his reach through it.
    static GoalKeeperStateMachine* Instance() { return _instance.Get(); }
    static void ResetInstance() { _instance = {}; }

    bool IsInField = false;
    engine::Ref<CharacterMovement> Movement;
    engine::LayerMask WalkableMask;
    float Skill = 1;
    float TendGoalSpeed = 3;
    float DiveDistance = 5;
    float Height = 1.8f;
    float shootRange = 50;
    engine::Ref<engine::Animator> Animator;
    engine::Ref<Vantoro::Ball> Ball;
    engine::Ref<Vantoro::Goal> goal;
    engine::Ref<engine::Transform> ModelRoot;
    engine::Ref<engine::Transform> rightHand;
    float FeetDistanceToGround = 0.1f;
    engine::Ref<engine::Transform> Player;
    engine::Event<> OnCatchBall;
    engine::Vector3 BallHitTarget{};
    engine::Vector3 BallInitialPosition{};

    engine::Vector3 Position() const { return transform().position(); }
    void SetPosition(engine::Vector3 p) { transform().SetPosition(p); }
    bool IsBallCaught() const { return _isballCaught; }

    void AddStates() override;
    void Handle_OnCatchBall();
    float DistanceOfBallToGoal() const;
    bool IsBallInShootRange();
    bool IsBallWithinThreateningDistance() const;
    bool IsShotOnTarget() const;
    /// Seconds between two re-aims while tending and preparing.
    float ReaimInterval() const;

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<GoalKeeperStateMachine> _instance;
    bool _isballCaught = false;
    engine::Ref<BallPhysics> _catchListener; // the ball physics subscribed to OnCatchBall
};

} // namespace Vantoro::GoalKeeper
