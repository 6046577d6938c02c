#pragma once

#include "engine/core/Event.h"
#include "engine/core/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "game/player/BallHolder.h"
#include "game/player/PlayerAnimationState.h"

namespace Vantoro {

class Ball;
class BallHolder;
class BallDetector;
class BallCatcherTrigger;
class GameManager;

/// A team-mate waiting for a pass: runs sideways to where the shot ball crosses his line, turns
/// back and catches it, then announces himself as the new owner.
class NpcBallCatcher : public engine::Component {
public:
    engine::Event<PlayerAnimationState> OnStateChange;
    engine::Event<> OnBallCaught;

    float runningSpeed = 20;
    /// A ball in play that comes to rest (slower than `restSpeed`) within this many units of his feet
    /// is his: a short pass that stops in front of him is a pass, not a lost ball.
    float reachAtRest = 1.3f;
    float restSpeed = 1.0f;

    BallHolder* GetBallHolder() const { return _ballHolder.Get(); }
    void SetBallHolder(BallHolder* holder);

    void BallDetected(Ball* ball);
    engine::Routine TryToCatchTheBall(Ball* ball);
    void CatchingTheBall(Ball* ball);
    void BallOutOfZoneListener() { _ballAvailableToCatch = false; }

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPhysicsStep() override;
    void OnDestroy() override;

private:
    engine::Ref<BallHolder> _ballHolder;
    engine::Ref<Ball> _ball;
    engine::Ref<BallDetector> _ballDetector;
    engine::Ref<BallCatcherTrigger> _ballCatcherTrigger;
    bool _tryingToCatchTheBall = false;
    bool _ballCaught = false;
    bool _ballAvailableToCatch = true;
    engine::RoutineHandle _approach;
    engine::Ref<GameManager> _match; // the match controller listened to, to withdraw from it
    bool _reportedMissingHolder = false;
};

} // namespace Vantoro
