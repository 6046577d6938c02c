#include "game/economy/GameEconomy.h"

#include "engine/core/Trace.h"

#include "game/foundation/EventManager.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/SaveSystem.h"
#include "game/foundation/events/CurrencyChanged.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <string_view>

namespace Vantoro {

namespace {
void Write(int& balance, int value, std::string_view key, const char* type) {
    CommonUI::Events::CurrencyChanged change;
    change.previusAmount = balance;
    change.currentAmount = value;
    change.type = type;
    balance = value;
    CommonUI::SaveSystem::SetInt(key, balance);
    engine::Trace::Emit("wallet", {{"currency", type}, {"from", change.previusAmount}, {"to", value}});
    CommonUI::EventManager::Broadcast(change);
}
} // namespace

// A won level used to write its payout over a balance nobody had read yet (the wallet read 0 until a
// displayer loaded it), so a saved 500 became the level's coins. Loading on first use closes that.
void GameEconomy::EnsureLoaded() {
    if (_loaded) return;
    _loaded = true;
    _Coins = CommonUI::SaveSystem::GetInt(SaveKeys::Coins);
    _gem = CommonUI::SaveSystem::GetInt(SaveKeys::Gems);
}

int GameEconomy::Coin() {
    EnsureLoaded();
    return _Coins;
}

int GameEconomy::Gem() {
    EnsureLoaded();
    return _gem;
}

void GameEconomy::SetCoin(int value) {
    EnsureLoaded();
    Write(_Coins, value, SaveKeys::Coins, "Coin");
}

void GameEconomy::SetGem(int value) {
    EnsureLoaded();
    Write(_gem, value, SaveKeys::Gems, "Gem");
}

int GameEconomy::CappedSum(int balance, std::int64_t amount) {
    constexpr std::int64_t lo = std::numeric_limits<int>::min();
    constexpr std::int64_t hi = std::numeric_limits<int>::max();
    // Clamp the addend first so the sum itself cannot overflow 64 bits.
    const std::int64_t sum = static_cast<std::int64_t>(balance) + std::clamp(amount, 2 * lo, 2 * hi);
    return static_cast<int>(std::clamp(sum, lo, hi));
}

void GameEconomy::AddCoin(std::int64_t amount) {
    SetCoin(CappedSum(Coin(), amount));
}

void GameEconomy::AddGem(std::int64_t amount) {
    SetGem(CappedSum(Gem(), amount));
}

void GameEconomy::ResetStatics() {
    _Coins = 0;
    _gem = 0;
    _loaded = false;
}

} // namespace Vantoro
