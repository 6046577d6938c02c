#pragma once

#include "engine/scene/DataAsset.h"

#include <memory>
#include <string>
#include <vector>

namespace Vantoro {

/// Maps a level number to its scene name; one shared instance loaded by name from the resources.
class GameLevelListSettings : public engine::DataAsset {
public:
    static constexpr const char* settingsResDir = "Assets/Resources";
    static constexpr const char* settingsFile = "GameLevelListSettings";
    static constexpr const char* settingsFileExtension = ".asset";

    std::string sceneNameBase;
    int levelCount = 0;
    bool useIrregularName = false;
    std::vector<std::string> levelNames;
    bool useCoreScene = false;
    std::string coreSceneName;

    /// The shared settings: the resource "GameLevelListSettings", or empty settings when it is missing.
    static GameLevelListSettings* Instance();
    static void ResetInstance() { _instance.reset(); }

    // These read and write the shared instance, not the object they are called on.
    const std::string& SceneNameBase() const { return Instance()->sceneNameBase; }
    bool UseIrregularName() const { return Instance()->useIrregularName; }
    const std::vector<std::string>& LevelNames() const { return Instance()->levelNames; }
    bool UseCoreScene() const { return Instance()->useCoreScene; }
    const std::string& CoreSceneName() const { return Instance()->coreSceneName; }
    int LevelCount() const;
    void SetLevelCount(int v) { Instance()->levelCount = v; }

    /// Negative numbers read as 0; explicit names index levelNames (std::out_of_range past its end),
    /// else the prefix and the number padded to three digits.
    std::string GetLevelSceneName(int levelNumber) const;

private:
    static inline std::shared_ptr<GameLevelListSettings> _instance;
};

} // namespace Vantoro
