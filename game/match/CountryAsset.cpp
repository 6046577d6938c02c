/*
 * Supplies a country's display name, with the asset's file name as fallback, and registers its
 * fields for reflection.
 */
#include "game/match/CountryAsset.h"

#include "engine/scene/Reflect.h"

#include <filesystem>

namespace Vantoro {

std::string CountryAsset::DisplayName() const {
    if (!countryName.empty()) return countryName;
    // "Italy.asset.json" -> "Italy"
    std::string file = std::filesystem::path(assetPath()).filename().string();
    // Cuts at the first dot, so "A.B.asset.json" gives "A"; a name without dots stays whole.
    return file.substr(0, file.find('.'));
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::CountryAsset) {
    using Vantoro::CountryAsset;
    type.Field("countryName", &CountryAsset::countryName);
    type.Field("sprite", &CountryAsset::sprite);
    type.Field("CountryCoreSceneName", &CountryAsset::CountryCoreSceneName);
}
