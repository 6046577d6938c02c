#pragma once

#include "game/economy/ScoreSystem.h"

namespace Vantoro {

class NpcBallCatcher;

/// Scores a completed pass each time the team-mate on the same object catches the ball.
class PassScoreGiver : public ScoreGiver {
public:
    void OnStart() override;
    void OnDestroy() override;
    void GiveScore() override;
    void Handle_OnBallCaught() { GiveScore(); }

private:
    engine::Ref<NpcBallCatcher> _owner;
    ScoreData _scoreData{ScoreType::Pass};
};

} // namespace Vantoro
