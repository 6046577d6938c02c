#pragma once

#include <string>

namespace CommonUI::Events {

/// A coin or gem balance changed (sent by the wallet on every change).
class CurrencyChanged {
public:
    int previusAmount = 0;
    int currentAmount = 0;
    /// "Coin" or "Gem".
    std::string type;
};

} // namespace CommonUI::Events
