#include "game/economy/GameEconomy.h"

#include "game/foundation/EventManager.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/SaveSystem.h"
#include "game/foundation/events/CurrencyChanged.h"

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
    CommonUI::EventManager::Broadcast(change);
}
} // namespace

void GameEconomy::SetCoin(int value) {
    Write(_Coins, value, SaveKeys::Coins, "Coin");
}

void GameEconomy::SetGem(int value) {
    Write(_gem, value, SaveKeys::Gems, "Gem");
}

} // namespace Vantoro
