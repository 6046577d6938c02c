/*
 * Links a catch to the score: OnStart subscribes to the NpcBallCatcher on the same object, and
 * each catch adds one Pass record of 150 points.
 */
#include "game/economy/PassScoreGiver.h"

#include "engine/scene/Reflect.h"
#include "game/npc/NpcBallCatcher.h"

namespace Vantoro {

void PassScoreGiver::OnStart() {
    _owner = GetComponent<NpcBallCatcher>();
    if (_owner) _owner->OnBallCaught.Add(this, &PassScoreGiver::Handle_OnBallCaught);
    _scoreData = ScoreData(ScoreType::Pass);
}

void PassScoreGiver::OnDestroy() {
    // With no catcher found at start there is no subscription to withdraw.
    if (_owner) _owner->OnBallCaught.Remove(this, &PassScoreGiver::Handle_OnBallCaught);
}

void PassScoreGiver::GiveScore() {
    ScoreSystem::AddScore(_scoreData);
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::PassScoreGiver) {
    type.Operation("GiveScore", &Vantoro::PassScoreGiver::GiveScore);
}
