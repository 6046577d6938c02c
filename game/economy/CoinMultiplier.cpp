/*
 * Charges a score bar during a run and turns it into extra coins at the goal. OnStart connects to
 * the match controller and the score system. From then on a score change adds one to the charge
 * and may raise the factor, the start of the run records the balance, and a goal pays out on what
 * was gained since. OnDisable undoes the connections.
 */
#include "game/economy/CoinMultiplier.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "game/economy/GameEconomy.h"
#include "game/economy/ScoreSystem.h"
#include "game/match/GameManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Vantoro {

void CoinMultiplier::OnCreate() {
    // A second component removes itself and leaves the first in place. An instance already being
    // destroyed does not count, so a newcomer can take over from it.
    if (_instance && _instance.Get() != this && !_instance->IsDestroying()) {
        engine::Destroy(this);
        return;
    }
    _instance = this;
}

void CoinMultiplier::OnStart() {
    _coinsAtStart = GameEconomy::Coin();
    if (GameManager* gm = GameManager::Instance()) {
        gm->onPlayerHasGoaled.Add(this, &CoinMultiplier::Handle_onPlayerHasGoaled);
        gm->onGameHasStarted.Add(this, &CoinMultiplier::Handle_onGameHasStarted);
        // Kept so that OnDisable removes the handlers from the controller they were added to,
        // whatever Instance() returns by then.
        _listenedTo = gm;
    } else {
        engine::Log::Warning("CoinMultiplier: no match controller; the goal will pay nothing extra");
    }
    ScoreSystem::scoreChanged.Add(this, &CoinMultiplier::AddScoreToCoinMultiplier);
    _scoreSubscribed = true;
    onsScoreBarInitialization.Invoke(maxChallengeAmount, _successfulChallengesPassed);
    // A quarter of the bar: 12.5 for a maximum of 50.
    if (_coinMultiplierMilestone == 0) _coinMultiplierMilestone = maxChallengeAmount * 0.25f;
}

void CoinMultiplier::OnDisable() {
    if (_scoreSubscribed) ScoreSystem::scoreChanged.Remove(this, &CoinMultiplier::AddScoreToCoinMultiplier);
    _scoreSubscribed = false;
    if (GameManager* gm = _listenedTo.Get()) {
        gm->onPlayerHasGoaled.Remove(this, &CoinMultiplier::Handle_onPlayerHasGoaled);
        gm->onGameHasStarted.Remove(this, &CoinMultiplier::Handle_onGameHasStarted);
    }
    _listenedTo.Reset();
}

void CoinMultiplier::AddScoreToCoinMultiplier(int /*score*/) {
    _successfulChallengesPassed += 1;
    onScoreBarChargeUpdate.Invoke(engine::Value(_successfulChallengesPassed));
    // With a maximum of 50 the 13th event gives factor 2 and a milestone of 25, the 25th gives 3,
    // the 38th gives 4 and the 50th gives 5, where the factor stays.
    if (_successfulChallengesPassed >= _coinMultiplierMilestone) {
        _coinMultiplierFactor = std::min(_coinMultiplierFactor + 1, 5.0f);
        _coinMultiplierMilestone = maxChallengeAmount * 0.25f * _coinMultiplierFactor;
    }
}

// The menu can spend or pay coins before the run (skins, reward chests, advertisements); only what
// the run itself gained is multiplied, so the balance is taken again when the run starts.
void CoinMultiplier::Handle_onGameHasStarted() {
    _coinsAtStart = GameEconomy::Coin();
}

void CoinMultiplier::Handle_onPlayerHasGoaled() {
    // In 64 bits and doubles: near the top of the range the product passes 2^31-1, and the wallet
    // holds there rather than wrapping to a negative balance.
    const int coin = GameEconomy::Coin();
    const double gained = static_cast<double>(static_cast<std::int64_t>(coin) - _coinsAtStart);
    // This comes on top of the coins already in the wallet: from 100 at the start to 110 now,
    // factor 3 pays 30 more and leaves 140.
    const double payout = std::ceil(static_cast<double>(_coinMultiplierFactor) * gained);
    // The clamp keeps the value well inside the 64-bit range, as converting a double outside it is
    // undefined.
    GameEconomy::AddCoin(static_cast<std::int64_t>(std::clamp(payout, -1e12, 1e12)));
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::CoinMultiplier) {
    using Vantoro::CoinMultiplier;
    type.Field("onsScoreBarInitialization", &CoinMultiplier::onsScoreBarInitialization);
    type.Field("onScoreBarChargeUpdate", &CoinMultiplier::onScoreBarChargeUpdate);
    type.Field("maxChallengeAmount", &CoinMultiplier::maxChallengeAmount);
    type.Operation("AddScoreToCoinMultiplier", &CoinMultiplier::AddScoreToCoinMultiplier);
    type.Operation("Handle_onPlayerHasGoaled", &CoinMultiplier::Handle_onPlayerHasGoaled);
}
