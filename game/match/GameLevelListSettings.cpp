/*
 * Turns level numbers into scene names, using one settings object that Instance loads on first use
 * and keeps in a static. The level count, the name list and the prefix come from that shared
 * object, whichever object the call is made on.
 */
#include "game/match/GameLevelListSettings.h"

#include "engine/core/Log.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Vantoro {

GameLevelListSettings* GameLevelListSettings::Instance() {
    if (_instance) return _instance.get();
    auto loaded = engine::Assets::TryLoadResource<GameLevelListSettings>(settingsFile);
    if (loaded) {
        _instance = *loaded;
    } else {
        // No asset: empty settings (no core scene, generated names, no levels); nothing is written.
        engine::Log::Warningf("No {} resource ({}): using empty level settings", settingsFile,
                              loaded.GetError().message);
        // The empty object is kept as well, so the load is not tried again until ResetInstance.
        _instance = std::make_shared<GameLevelListSettings>();
    }
    return _instance.get();
}

int GameLevelListSettings::LevelCount() const {
    const GameLevelListSettings* s = Instance();
    // With explicit names the list length is the count: three names and a levelCount of 10 give 3.
    return s->useIrregularName ? static_cast<int>(s->levelNames.size()) : s->levelCount;
}

std::string GameLevelListSettings::GetLevelSceneName(int levelNumber) const {
    // Must precede the cast to size_t below: -1 would pass the upper bound check and become a huge
    // index.
    if (levelNumber < 0) levelNumber = 0;
    if (useIrregularName) {
        const auto& names = Instance()->levelNames;
        if (levelNumber >= static_cast<int>(names.size())) throw std::out_of_range("levelNumber");
        return names[static_cast<size_t>(levelNumber)];
    }
    // Pads to at least three digits: prefix "Level" and 7 give "Level007", while 1234 keeps its
    // four digits.
    return fmt::format("{}{:03d}", Instance()->sceneNameBase, levelNumber);
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::GameLevelListSettings) {
    using Vantoro::GameLevelListSettings;
    type.Field("sceneNameBase", &GameLevelListSettings::sceneNameBase);
    type.Field("levelCount", &GameLevelListSettings::levelCount);
    type.Field("useIrregularName", &GameLevelListSettings::useIrregularName);
    type.Field("levelNames", &GameLevelListSettings::levelNames);
    type.Field("useCoreScene", &GameLevelListSettings::useCoreScene);
    type.Field("coreSceneName", &GameLevelListSettings::coreSceneName);
}
