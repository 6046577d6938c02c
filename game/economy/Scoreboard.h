#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

#include <string>

namespace Vantoro {

/// The level-end board: the coins of the match and the multiplier they reached.
class Scoreboard : public engine::Component {
public:
    engine::Ref<engine::Text> coinLabel;
    engine::Ref<engine::Text> coinMultiplierLabel;
    /// Optional: what the wallet gained in this run, payout included ("+48 COINS").
    engine::Ref<engine::Text> walletGainLabel;

    /// A factor as the board writes it: shortest digits, no decimals for a whole factor ("3", "2.5").
    static std::string FormatFactor(float factor);

    void OnEnable() override;
};

} // namespace Vantoro
