#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/match/GameManager.h"
#include "game/match/InfiniteLeagueSaveData.h"
#include "game/match/LeagueSettingsAsset.h"
#include "game/match/LevelSystem.h"

#include <memory>
#include <optional>
#include <string>

namespace Vantoro {

/// Chooses the level to play and keeps the user's place in the league: the authored countries in
/// order, then the endless league of drawn countries and levels. Each load of the start scene reads the
/// saved place, fills the level map and asks the loader for the level; a goal advances and saves it.
class LeagueSystem : public engine::Component {
public:
    static constexpr const char* levelSaveKey = "level";
    static constexpr const char* countrySaveKey = "countryIndex";
    /// Record file of the endless league's current pass.
    static constexpr const char* infiniteLeagueSaveKey = "InfiniteLeague";

    /// A level was won; fired before the place is advanced.
    static inline engine::Event<> LevelEnded;
    /// Level number the developer picker asked for (0: none); kept across reloads until it is won.
    static inline int customLevelPendingLoad = 0;
    /// The endless league has been entered in this process.
    static bool IsInInfiniteLeague() { return _isInInfiniteLeague; }
    /// Forgets the static state (tests start as a new process would).
    static void ResetStatics();

    /// Level to force at start, for development (0 in normal play).
    int CustomLevelToLoad = 0;
    std::shared_ptr<LeagueSettingsAsset> settings;
    engine::Ref<engine::Image> currentCountryImage;
    engine::Ref<engine::Image> nextCountryImage;
    /// Optional labels beside the flags and above the items.
    engine::Ref<engine::Text> currentCountryNameText;
    engine::Ref<engine::Text> nextCountryNameText;
    engine::Ref<engine::Text> levelNumberText;
    engine::Ref<engine::Transform> LevelsLayout;
    std::shared_ptr<engine::Template> LevelItemTemplate;
    std::shared_ptr<engine::Template> BigLevelItemTemplate;
    /// Found in the loaded scenes when not set.
    engine::Ref<LevelSystem> levelSystem;
    std::optional<InfiniteLeagueSaveData> infiniteLeageData;

    int CountriesPassed() const { return _countriesPassed; }
    int CurrentCountryLevelsPassed() const { return _currentCountryLevelsPassed; }
    /// This load plays the endless league's drawn levels.
    bool PlaysInfiniteLeague() const { return _playsInfiniteLeague; }
    /// The user's level counted from 1 through every country, endless passes included.
    int LevelNumber() const;

    /// The match was won: announce it, then advance and save the place (once per load).
    void OnLevelEnded();
    /// Draws the next pass of the endless league and saves it.
    void GenerateRandomLeague();

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void LoadNormalLeague();
    void LoadInfinteLeague();
    void BuildLevelItems();
    void LoadLevel();
    /// Reads the saved place, mending values the league cannot hold.
    void ReadSavedPlace();
    /// Whether a stored pass can be played with this league's data; `why` says what does not fit.
    bool RecordFits(const InfiniteLeagueSaveData& data, std::string& why) const;
    void ShowCountry(engine::Image* image, engine::Text* label, const CountryAsset* country) const;
    void ListenToMatch();

    int _countriesPassed = 0;
    int _currentCountryLevelsPassed = 0;
    bool _playsInfiniteLeague = false;
    /// Settings present and playable; without them nothing is loaded or saved.
    bool _usable = false;
    bool _levelPending = false;
    bool _levelWon = false;
    engine::Ref<GameManager> _gameManager;
    static inline bool _isInInfiniteLeague = false;
};

} // namespace Vantoro
