#pragma once

#include <cstdint>

namespace Vantoro {

/// The player's coin and gem balances. Every write is saved at once and announced on the event bus
/// as a CurrencyChanged record, also when the value is unchanged. The balances are taken from the save
/// store before their first read or write, so a write never replaces a saved balance it has not seen.
class GameEconomy {
public:
    static int Coin();
    static void SetCoin(int value);
    static int Gem();
    static void SetGem(int value);
    /// Coin <- Coin + amount, held at the 32-bit range instead of wrapping (2^31-1 at most).
    static void AddCoin(std::int64_t amount);
    static void AddGem(std::int64_t amount);
    /// balance + amount, clamped to the range of a 32-bit balance.
    static int CappedSum(int balance, std::int64_t amount);
    /// Forgets the balances, so the next use reads the save store again (tests start as a new process).
    static void ResetStatics();

private:
    static void EnsureLoaded();

    static inline int _Coins = 0;
    static inline int _gem = 0;
    static inline bool _loaded = false;
};

} // namespace Vantoro
