#pragma once

namespace Vantoro {

/// The player's coin and gem balances. Every write is saved at once and announced on the event bus
/// as a CurrencyChanged record, also when the value is unchanged. Reading never consults the save
/// store: the balances are loaded by whoever shows them first.
class GameEconomy {
public:
    static int Coin() { return _Coins; }
    static void SetCoin(int value);
    static int Gem() { return _gem; }
    static void SetGem(int value);

private:
    static inline int _Coins = 0;
    static inline int _gem = 0;
};

} // namespace Vantoro
