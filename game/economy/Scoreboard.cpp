#include "game/economy/Scoreboard.h"

#include "engine/scene/Reflect.h"
#include "game/economy/CoinMultiplier.h"
#include "game/economy/GameEconomy.h"
#include "game/match/GameManager.h"

#include <fmt/format.h>

#include <string>

namespace Vantoro {

// Shortest round-trip digits: 3.0f is "3", 2.5f is "2.5", whatever the locale.
std::string Scoreboard::FormatFactor(float factor) {
    return fmt::format("{}", factor);
}

// The board's panel is active while the start scene is built, before the match controller and the
// multiplier may exist; a missing one leaves its label as authored until the board shows again.
void Scoreboard::OnEnable() {
    if (GameManager* gm = GameManager::Instance(); gm && coinLabel)
        coinLabel->SetText(std::to_string(gm->MatchCoinAmount));
    if (CoinMultiplier* multiplier = CoinMultiplier::instance(); multiplier && coinMultiplierLabel)
        coinMultiplierLabel->SetText(FormatFactor(multiplier->CoinMultiplierFactor()));
    // Read from the wallet itself: the board shows after the payout, so this is what was really paid.
    if (CoinMultiplier* multiplier = CoinMultiplier::instance(); multiplier && walletGainLabel) {
        const long long gain = static_cast<long long>(GameEconomy::Coin()) - multiplier->CoinsAtStart();
        walletGainLabel->SetText(gain > 0 ? "+" + std::to_string(gain) + " COINS TO YOUR WALLET" : "");
    }
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::Scoreboard) {
    using Vantoro::Scoreboard;
    type.Field("coinLabel", &Scoreboard::coinLabel);
    type.Field("coinMultiplierLabel", &Scoreboard::coinMultiplierLabel);
    type.Field("walletGainLabel", &Scoreboard::walletGainLabel);
}
