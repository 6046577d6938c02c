#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneEvent.h"
#include "game/economy/FloatPairEvent.h"

namespace Vantoro {

class GameManager;

/// The level's score bar and its coin multiplier: every scoring event charges the bar by one, each
/// quarter of the bar raises the factor by one (1 to 5), and the goal pays the coins gained during
/// the run again, multiplied by the factor.
class CoinMultiplier : public engine::Component {
public:
    static CoinMultiplier* instance() { return _instance.Get(); }

    /// Raised at start with the bar's maximum and charge.
    FloatPairEvent onsScoreBarInitialization;
    /// Raised with each new charge.
    engine::SceneEvent onScoreBarChargeUpdate;

    float CoinMultiplierFactor() const { return _coinMultiplierFactor; }
    int CoinsAtStart() const { return _coinsAtStart; }
    float maxChallengeAmount = 50;

    /// The amount is not used: each scoring event counts as one.
    void AddScoreToCoinMultiplier(int score);
    void Handle_onPlayerHasGoaled();
    void Handle_onGameHasStarted();

    float SuccessfulChallengesPassed() const { return _successfulChallengesPassed; }

    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;

private:
    static inline engine::Ref<CoinMultiplier> _instance;
    float _coinMultiplierFactor = 1;
    int _coinsAtStart = 0;
    float _successfulChallengesPassed = 0;
    float _coinMultiplierMilestone = 0;
    engine::Ref<GameManager> _listenedTo;
    bool _scoreSubscribed = false;
};

} // namespace Vantoro
