#pragma once

#include "engine/scene/DataAsset.h"
#include "engine/ui/Sprite.h"

#include <memory>
#include <string>

namespace Vantoro {

/// One country of the league: its flag and the core scene its levels are played in.
class CountryAsset : public engine::DataAsset {
public:
    /// Shown on the level map.
    std::string countryName;
    std::shared_ptr<engine::Sprite> sprite;
    /// Empty keeps the loader's current core scene.
    std::string CountryCoreSceneName;

    /// The name to show: countryName, or the asset's file name when it has none.
    std::string DisplayName() const;
};

} // namespace Vantoro
