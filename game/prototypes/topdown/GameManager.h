#pragma once

#include "engine/scene/Component.h"

namespace TopDownShootBall {

class BallShooter;

/// The top-down mode's match: the level's speed (slow while aiming), the score and the loss.
class GameManager : public engine::Component {
public:
    static GameManager* instance() { return _instance.Get(); }

    /// Level speed while aiming and otherwise, units per second along the level's forward axis.
    float minSpeed = -0.5f;
    float normalSpeed = -3.0f;
    int scoreInceriment = 50;

    bool PlayerCanMove = true;

    float GameSpeed() const { return _gameSpeed; }
    int Score() const { return _score; }

    void PlayerScored();
    void StartSlowMotion();
    void EndSlowMotion();
    void PlayerLost();

    void OnCreate() override;
    void OnUpdate() override;

private:
    static inline engine::Ref<GameManager> _instance;
    float _gameSpeed = -3.0f;
    engine::Ref<BallShooter> _ballShooter;
    int _score = 0;
};

} // namespace TopDownShootBall
