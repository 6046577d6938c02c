/*
 * Keeps a running score and adds to it when a goal is announced. A ScoreData takes its amount from
 * a fixed table on construction, and AddScore stores the record and raises the total. Both are
 * static, so they outlast any one component until ResetScore.
 */
#include "game/economy/ScoreSystem.h"

#include "engine/scene/Reflect.h"
#include "game/match/GameManager.h"

namespace Vantoro {

int ScoreData::GetScoreAmount(ScoreType type) {
    switch (type) {
    case ScoreType::Pass:
        return 150;
    case ScoreType::Goal:
        return 500;
    case ScoreType::Obstacle:
        return 100;
    case ScoreType::Dodge:
        return 100;
    case ScoreType::Coin:
        return 50;
    }
    return 0;
}

void ScoreSystem::AddScore(const ScoreData& scoreData) {
    scores.push_back(scoreData);
    _score += scoreData.amount;
    // Listeners receive the amount just added, while the total is already updated: after a Pass
    // and then a Goal they get 500 and Score() returns 650.
    if (!scoreChanged.Empty()) scoreChanged.Invoke(scoreData.amount);
}

void ScoreSystem::ResetScore() {
    scores.clear();
    _score = 0;
}

void GoalScoreGiver::OnStart() {
    _scoreData = ScoreData(ScoreType::Goal);
    if (auto* gm = GameManager::Instance()) {
        gm->onPlayerHasGoaled.Add(this, &GoalScoreGiver::Handle_OnPlayerHasGoaled);
        // Stays false when no manager exists at start, and OnDestroy then removes nothing.
        _subscribed = true;
    }
}

// The controller may outlive a giver: withdraw when the giver goes.
void GoalScoreGiver::OnDestroy() {
    if (auto* gm = GameManager::Instance(); gm && _subscribed)
        gm->onPlayerHasGoaled.Remove(this, &GoalScoreGiver::Handle_OnPlayerHasGoaled);
}

void GoalScoreGiver::GiveScore() {
    ScoreSystem::AddScore(_scoreData);
}

} // namespace Vantoro

ENGINE_REFLECT_ENUM(Vantoro::ScoreType);
ENGINE_REFLECT(Vantoro::GoalScoreGiver) {
    type.Operation("GiveScore", &Vantoro::GoalScoreGiver::GiveScore);
}
ENGINE_REFLECT(Vantoro::ObstracleScoreGiver) {
    type.Operation("GiveScore", &Vantoro::ObstracleScoreGiver::GiveScore);
}
ENGINE_REFLECT(ScoreManager) {}
