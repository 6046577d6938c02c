/*
 * Checks the authored league data when it is loaded. Problems collects its findings as lines of
 * text and OnLoaded logs them as errors with the asset's path. Nothing is corrected or rejected,
 * so users of the asset still meet the bad values.
 */
#include "game/match/LeagueSettingsAsset.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"

#include <fmt/format.h>

namespace Vantoro {

// The returned pointer is borrowed: the list's shared_ptr owns the country, so the pointer should
// not be kept beyond the asset.
const CountryAsset* LeagueSettingsAsset::Country(int index) const {
    // With five countries 0 to 4 pass, while -1 and 5 give null. The test has to come before the
    // cast, which would turn -1 into a huge index.
    if (index < 0 || index >= CountryCount()) return nullptr;
    return countryAssets[static_cast<size_t>(index)].get();
}

std::vector<std::string> LeagueSettingsAsset::Problems() const {
    std::vector<std::string> problems;
    if (milestoneLevels < 1)
        problems.push_back(fmt::format("milestoneLevels must be at least 1 (is {})", milestoneLevels));
    if (LevelsPerCountry < 1)
        problems.push_back(fmt::format("LevelsPerCountry must be at least 1 (is {})", LevelsPerCountry));
    // A pass of the endless league has a current and a next country that must differ, hence at
    // least two.
    if (CountryCount() < 2)
        problems.push_back(fmt::format(
            "countryAssets holds {} countries; the endless league needs two or more", CountryCount()));
    // Each entry gives at most one finding, since an empty one has no sprite or name to ask for.
    for (int i = 0; i < CountryCount(); ++i) {
        const CountryAsset* country = Country(i);
        if (!country)
            problems.push_back(fmt::format("countryAssets[{}] is empty", i));
        else if (!country->sprite)
            problems.push_back(
                fmt::format("countryAssets[{}] ({}) has no flag sprite", i, country->DisplayName()));
    }
    if (CoreSceneNames.empty())
        problems.push_back("CoreSceneNames is empty: the endless league keeps the default core scene");
    return problems;
}

void LeagueSettingsAsset::OnLoaded() {
    for (const std::string& problem : Problems())
        engine::Log::Errorf("{}: {}", assetPath(), problem);
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::LeagueSettingsAsset) {
    using Vantoro::LeagueSettingsAsset;
    type.Field("milestoneLevels", &LeagueSettingsAsset::milestoneLevels);
    type.Field("LevelsPerCountry", &LeagueSettingsAsset::LevelsPerCountry);
    type.Field("countryAssets", &LeagueSettingsAsset::countryAssets);
    type.Field("CoreSceneNames", &LeagueSettingsAsset::CoreSceneNames);
    type.Field("finishedLevelColor", &LeagueSettingsAsset::finishedLevelColor);
    type.Field("currentLevelColor", &LeagueSettingsAsset::currentLevelColor);
    type.Field("inactiveLevelColor", &LeagueSettingsAsset::inactiveLevelColor);
}
