#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace CommonUI::Events {
class CurrencyChanged;
}

namespace Vantoro {

/// Shows the coin and gem balances and keeps them current. Each displayer that comes into being
/// reloads both balances from the save store (a full write each, so its labels fill at once).
class CurrencyDisplayer : public engine::Component {
public:
    engine::Ref<engine::Text> CoinsText;
    engine::Ref<engine::Text> GemsText;

    void Handle_CurrencyChanged(const CommonUI::Events::CurrencyChanged& data);

    void OnCreate() override;
    void OnDestroy() override;

private:
    bool _listening = false;
};

} // namespace Vantoro
