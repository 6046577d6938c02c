#pragma once

#include <string_view>

namespace Vantoro {

/// Save-store keys that more than one part of the game uses.
class SaveKeys {
public:
    /// Integer: level loads since the last coin-reward advertisement.
    static constexpr std::string_view LevelLoadCount = "LevelLoadCount";
    /// Integer: coin balance.
    static constexpr std::string_view Coins = "GameEconomy";
    /// Integer: gem balance.
    static constexpr std::string_view Gems = "GameEconomy_gem";
    /// Integer: trophy progress.
    static constexpr std::string_view Trophy = "Trophy";
    /// Record file: skin ownership.
    static constexpr std::string_view SkinData = "SData";
};

} // namespace Vantoro
