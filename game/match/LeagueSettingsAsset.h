#pragma once

#include "engine/core/Color.h"
#include "engine/scene/DataAsset.h"
#include "game/match/CountryAsset.h"

#include <memory>
#include <string>
#include <vector>

namespace Vantoro {

/// The authored league: countries in order, levels per country, the core scenes the endless league
/// draws from and the tints of the level map's items.
class LeagueSettingsAsset : public engine::DataAsset {
public:
    /// Every level whose 1-based place in its country is a multiple of this is a milestone item.
    int milestoneLevels = 3;
    int LevelsPerCountry = 9;
    std::vector<std::shared_ptr<CountryAsset>> countryAssets;
    std::vector<std::string> CoreSceneNames;
    engine::Color finishedLevelColor = engine::Color::green();
    engine::Color currentLevelColor = engine::Color::yellow();
    engine::Color inactiveLevelColor = engine::Color::gray();

    int CountryCount() const { return static_cast<int>(countryAssets.size()); }
    /// The country at `index`; null when the index is outside the list or the entry is empty.
    const CountryAsset* Country(int index) const;
    /// What is wrong with the data, one line each; empty when the league can be played as authored.
    std::vector<std::string> Problems() const;

    /// Logs every problem once the file is read, so that broken data shows at load.
    void OnLoaded() override;
};

} // namespace Vantoro
