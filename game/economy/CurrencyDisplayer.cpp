/*
 * Fills two labels from CurrencyChanged records instead of reading the balances directly. On
 * creation it subscribes and then writes the saved amounts back through GameEconomy, whose
 * broadcasts lead to the handler. The handler picks the label by the record's type.
 */
#include "game/economy/CurrencyDisplayer.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"
#include "game/economy/GameEconomy.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/SaveSystem.h"
#include "game/foundation/events/CurrencyChanged.h"

#include <string>

namespace Vantoro {

using CommonUI::Events::CurrencyChanged;

void CurrencyDisplayer::OnCreate() {
    CommonUI::EventManager::AddListener<CurrencyChanged>(this, &CurrencyDisplayer::Handle_CurrencyChanged);
    _listening = true;
    // The listener has to be in place before these writes, because their broadcasts carry the
    // first numbers to the labels.
    GameEconomy::SetCoin(CommonUI::SaveSystem::GetInt(SaveKeys::Coins));
    GameEconomy::SetGem(CommonUI::SaveSystem::GetInt(SaveKeys::Gems));
}

// The bus outlives every scene: a displayer withdraws with its object.
void CurrencyDisplayer::OnDestroy() {
    if (_listening)
        CommonUI::EventManager::RemoveEventListener<CurrencyChanged>(
            this, &CurrencyDisplayer::Handle_CurrencyChanged);
    _listening = false;
}

void CurrencyDisplayer::Handle_CurrencyChanged(const CurrencyChanged& data) {
    engine::Text* label = nullptr;
    // These strings must match the ones GameEconomy puts in the record; another type, or an unset
    // label, changes nothing.
    if (data.type == "Coin")
        label = CoinsText.Get();
    else if (data.type == "Gem")
        label = GemsText.Get();
    if (label) label->SetText(std::to_string(data.currentAmount));
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::CurrencyDisplayer) {
    using Vantoro::CurrencyDisplayer;
    type.Field("CoinsText", &CurrencyDisplayer::CoinsText);
    type.Field("GemsText", &CurrencyDisplayer::GemsText);
}
