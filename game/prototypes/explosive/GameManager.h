#pragma once

#include "engine/scene/Component.h"

namespace ExplosiveShootBall {

/// The explosive mode's match state: the ball supply and the end of the run.
class GameManager : public engine::Component {
public:
    static inline engine::Ref<GameManager> instance;

    int maxBallCount = 0;
    int CurrentBallCount = 0;
    bool PlayerCanMove = true;
    bool PlayerOutOfBalls = false;

    /// One ball fired: the counter drops, except for the last ball, which starts the out-of-balls wait.
    void BallShot();
    void ReloadScene();
    void PlayerHitTheWall();
    void PlayerWon();
    void PlayerIsOutOfBalls();
    /// True once the run was won or lost.
    bool RunEnded() const { return _runEnded; }

    static constexpr float outOfBallsDelay = 5.0f;

    void OnCreate() override;
    void OnStart() override;

private:
    bool _runEnded = false;
};

} // namespace ExplosiveShootBall
