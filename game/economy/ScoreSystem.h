#pragma once

#include "engine/core/EnumNames.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Vantoro {

/// Scoring moments; the amount is fixed per type.
ENGINE_ENUM(ScoreType, Pass = 0, Goal = 1, Obstacle = 2, Dodge = 3, Coin = 4);

/// One scoring moment.
class ScoreData {
public:
    explicit ScoreData(ScoreType t) : type(t), amount(GetScoreAmount(t)) {}
    ScoreType type;
    int amount;
    /// The table's amount; 0 for values outside it.
    static int GetScoreAmount(ScoreType type);
};

/// The level's score: every record since the last reset, their total, and an announcement per addition.
class ScoreSystem {
public:
    static inline engine::Event<int> scoreChanged;
    static inline std::vector<ScoreData> scores;
    static int Score() { return _score; }
    static void AddScore(const ScoreData& scoreData);
    /// Empties the records and the total; subscribers stay.
    static void ResetScore();

private:
    static inline int _score = 0;
};

/// A component that scores on some match event.
class ScoreGiver : public engine::Component {
public:
    virtual void GiveScore() = 0;
};

/// Scores the goal.
class GoalScoreGiver : public ScoreGiver {
public:
    void OnStart() override;
    void OnDestroy() override;
    void GiveScore() override;
    void Handle_OnPlayerHasGoaled() { GiveScore(); }

private:
    ScoreData _scoreData{ScoreType::Goal};
    bool _subscribed = false;
};

/// Obstacles score nothing (yet).
class ObstracleScoreGiver : public ScoreGiver {
public:
    void GiveScore() override {}
};

} // namespace Vantoro

/// Kept for scenes that carry it; it does nothing.
class ScoreManager : public engine::Component {};
