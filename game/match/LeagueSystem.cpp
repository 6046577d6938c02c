/*
 * Turns two saved counters, the countries passed and the levels passed in the current country,
 * into a request for one level. Creation checks the settings and the stored endless pass, reads
 * the place, fills the level map and hands a level number and a core scene name to LevelSystem; if
 * that loader is not active yet, the start step tries once more. The goal event of the match
 * controller leads to OnLevelEnded, which advances the counters and saves them for the next
 * creation to read. The settings are checked before any helper divides by them or indexes with
 * them, so the helpers rely on that order.
 */
#include "game/match/LeagueSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "game/economy/ScoreSystem.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/SaveSystem.h"
#include "game/match/GameLevelListSettings.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>

namespace Vantoro {

using CommonUI::SaveSystem;

namespace {
// Saturates instead of wrapping, so a huge saved country count shows as INT_MAX and not as a
// negative level.
int ClampToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}
} // namespace

// Clearing the event drops its listeners too, so whoever still needs LevelEnded has to register
// again afterwards.
void LeagueSystem::ResetStatics() {
    LevelEnded.Clear();
    customLevelPendingLoad = 0;
    _isInInfiniteLeague = false;
}

// With 5 levels per country, 2 countries and 3 levels passed give 2 * 5 + 3 + 1 = 14. Without
// settings, or with a count below 1, a country counts as one level, so this can be called on a
// league that never became usable.
int LeagueSystem::LevelNumber() const {
    const int perCountry = settings ? std::max(settings->LevelsPerCountry, 1) : 1;
    // The cast comes before the multiplication, so the product is formed in long long and cannot
    // overflow an int.
    return ClampToInt(static_cast<long long>(_countriesPassed) * perCountry + _currentCountryLevelsPassed +
                      1);
}

void LeagueSystem::OnCreate() {
    infiniteLeageData = SaveSystem::Load<InfiniteLeagueSaveData>(infiniteLeagueSaveKey);
    // The store says nothing about a damaged record while its logger is off; the league does.
    if (!infiniteLeageData && SaveSystem::FileExists(infiniteLeagueSaveKey))
        engine::Log::Warning("LeagueSystem: the endless league record could not be read; it is drawn anew "
                             "when it is needed");
    // A number already pending from an earlier load wins over the component's own field.
    if (customLevelPendingLoad == 0) customLevelPendingLoad = CustomLevelToLoad;
    if (!levelSystem) levelSystem = engine::FindObjectOfType<LevelSystem>();

    if (!settings) {
        engine::Log::Error("LeagueSystem: no league settings; no level is chosen");
        return;
    }
    if (settings->LevelsPerCountry < 1) {
        engine::Log::Errorf("LeagueSystem: {}: LevelsPerCountry is {}; no level is chosen",
                            settings->assetPath(), settings->LevelsPerCountry);
        return;
    }
    // Set only after both settings checks. While it is false no level is requested, and a goal is
    // announced but moves and saves nothing.
    _usable = true;

    std::string why;
    // Checked before use because LoadLevel indexes the drawn levels without a bounds check of its
    // own. A record dropped here is replaced below only if the saved place needs one.
    if (infiniteLeageData && !RecordFits(*infiniteLeageData, why)) {
        engine::Log::Warningf("LeagueSystem: the endless league record does not fit the league ({}); it is "
                              "drawn anew when it is needed",
                              why);
        infiniteLeageData.reset();
    }

    // The drawn pass belongs to the last authored country and beyond; a developer level or a place
    // moved back before it plays the authored league.
    const int countries = settings->CountryCount();
    // With 4 countries this holds from saved index 3 on. The last authored country already needs
    // the record, because the country shown after it is a drawn one. A negative developer number
    // counts as none.
    const bool endless = customLevelPendingLoad <= 0 && SaveSystem::GetInt(countrySaveKey) >= countries - 1;
    if (endless && !infiniteLeageData && countries >= 2) {
        // The place must be read first: GenerateRandomLeague compares _countriesPassed with the
        // country count to choose the current country, and the member is still 0 here.
        ReadSavedPlace();
        engine::Log::Warning("LeagueSystem: no endless league record for this place; drawing one");
        GenerateRandomLeague();
    }
    // With fewer than two countries no record can fit or be drawn, so such a league stays on the
    // authored path at every place.
    if (endless && infiniteLeageData)
        LoadInfinteLeague();
    else
        LoadNormalLeague();
    // Comes last because it needs the place and _playsInfiniteLeague, both settled by the branch
    // above.
    LoadLevel();
}

void LeagueSystem::OnEnable() {
    ListenToMatch();
}

void LeagueSystem::OnStart() {
    // The match controller or the loader may come later in the scene than the league.
    ListenToMatch();
    if (!_gameManager)
        engine::Log::Warning("LeagueSystem: no match controller; a won level will not advance");
    if (_levelPending) {
        // Cleared before the retry, so finding it set again afterwards means that this attempt
        // failed too. There is no third one.
        _levelPending = false;
        LoadLevel();
        if (_levelPending) {
            _levelPending = false;
            engine::Log::Errorf(
                "LeagueSystem: no active LevelSystem in the loaded scenes; level {} is not loaded",
                LevelNumber());
        }
    }
}

void LeagueSystem::OnDestroy() {
    if (_gameManager) _gameManager->onPlayerHasGoaled.Remove(this, &LeagueSystem::OnLevelEnded);
    _gameManager.Reset();
}

// Runs from both OnEnable and OnStart, so it has to be repeatable: the same controller is left
// alone, and a different one takes over the registration from the old.
void LeagueSystem::ListenToMatch() {
    // Registered once and kept while the menu around the map is hidden: the goal comes during play.
    GameManager* gm = GameManager::Instance();
    if (!gm || _gameManager.Get() == gm) return;
    if (_gameManager) _gameManager->onPlayerHasGoaled.Remove(this, &LeagueSystem::OnLevelEnded);
    gm->onPlayerHasGoaled.Add(this, &LeagueSystem::OnLevelEnded);
    _gameManager = gm;
}

void LeagueSystem::ReadSavedPlace() {
    const int perCountry = settings->LevelsPerCountry;
    _countriesPassed = SaveSystem::GetInt(countrySaveKey);
    _currentCountryLevelsPassed = SaveSystem::GetInt(levelSaveKey);
    if (_countriesPassed < 0) {
        engine::Log::Warningf("LeagueSystem: saved country {} is negative; country 0 is played",
                              _countriesPassed);
        _countriesPassed = 0;
    }
    // With 5 levels per country a saved 7 becomes 4 and a saved -2 becomes 0. LoadLevel uses the
    // position as an index, so it must stay below the level count. The mended value lives in
    // memory only; the store is written when a level is won.
    if (_currentCountryLevelsPassed < 0 || _currentCountryLevelsPassed >= perCountry) {
        const int mended = std::clamp(_currentCountryLevelsPassed, 0, perCountry - 1);
        engine::Log::Warningf(
            "LeagueSystem: saved level {} is outside the {} levels of a country; level {} is played",
            _currentCountryLevelsPassed, perCountry, mended);
        _currentCountryLevelsPassed = mended;
    }
}

void LeagueSystem::LoadNormalLeague() {
    const int perCountry = settings->LevelsPerCountry;
    if (customLevelPendingLoad <= 0) {
        ReadSavedPlace();
    } else {
        // Level numbers start at 1, hence the n - 1. With 5 levels per country, level 12 gives 11
        // / 5 = 2 countries and 11 % 5 = 1 level passed, from which LevelNumber() yields 12 again.
        const int n = customLevelPendingLoad;
        _countriesPassed = (n - 1) / perCountry;
        _currentCountryLevelsPassed = (n - 1) % perCountry;
    }
    const int countries = settings->CountryCount();
    // A developer level can lie past the authored countries: with 4 countries of 5 levels, level
    // 21 gives country index 4, and no current country is shown.
    if (_countriesPassed < countries)
        ShowCountry(currentCountryImage.Get(), currentCountryNameText.Get(),
                    settings->Country(_countriesPassed));
    if (_countriesPassed < countries - 1)
        ShowCountry(nextCountryImage.Get(), nextCountryNameText.Get(),
                    settings->Country(_countriesPassed + 1));
    else if (infiniteLeageData)
        ShowCountry(nextCountryImage.Get(), nextCountryNameText.Get(),
                    settings->Country(infiniteLeageData->CurrentCountryIndex));
    BuildLevelItems();
}

void LeagueSystem::LoadInfinteLeague() {
    ReadSavedPlace();
    const CountryAsset* current = nullptr;
    // The last authored country still plays its own levels; only its successor comes from the
    // record. With 4 countries, place 3 takes this branch and place 4 the other, where both flags
    // are raised and LoadLevel switches to the drawn levels.
    if (settings->CountryCount() == _countriesPassed + 1) {
        current = settings->Country(_countriesPassed);
    } else {
        _isInInfiniteLeague = true;
        _playsInfiniteLeague = true;
        current = settings->Country(infiniteLeageData->CurrentCountryIndex);
    }
    ShowCountry(currentCountryImage.Get(), currentCountryNameText.Get(), current);
    // The pass drawn when this country is finished takes this index as its current country, so the
    // preview comes true.
    ShowCountry(nextCountryImage.Get(), nextCountryNameText.Get(),
                settings->Country(infiniteLeageData->NextCountryIndex));
    BuildLevelItems();
}

// Image, label, sprite and country may each be missing; whatever cannot be filled keeps what it
// showed before.
void LeagueSystem::ShowCountry(engine::Image* image, engine::Text* label, const CountryAsset* country) const {
    if (!country) return;
    if (image && country->sprite) image->SetSprite(country->sprite);
    if (label) label->SetText(country->DisplayName());
}

// Adds items without removing earlier ones, so it is meant to run once for each league object. It
// reads the place, which must be set by then.
void LeagueSystem::BuildLevelItems() {
    if (levelNumberText) levelNumberText->SetText(fmt::format("LEVEL {}", LevelNumber()));
    if (!LevelsLayout) {
        engine::Log::Warning("LeagueSystem: no LevelsLayout; the level map shows no items");
        return;
    }
    const int milestone = settings->milestoneLevels;
    for (int i = 1; i <= settings->LevelsPerCountry; ++i) {
        // With a milestone of 5, items 5 and 10 are big. Values below 1 turn big items off, and
        // that test must stand first because i % 0 is undefined.
        const bool big = milestone >= 1 && i % milestone == 0;
        const std::shared_ptr<engine::Template>& item = big ? BigLevelItemTemplate : LevelItemTemplate;
        if (!item) {
            engine::Log::Errorf("LeagueSystem: no {} template; the level map stops at item {}",
                                big ? "BigLevelItemTemplate" : "LevelItemTemplate", i);
            return;
        }
        engine::SceneObject* o = engine::Instantiate(*item, LevelsLayout.Get());
        if (!o) return; // the loader has logged why
        o->SetName(fmt::format("Level {}", i));
        // The image on the item's root is preferred to one on a child. An item without either
        // stays on the map untinted.
        engine::Image* image = o->GetComponent<engine::Image>();
        if (!image) image = o->GetComponentInChildren<engine::Image>();
        if (!image) continue;
        // Items count from 1 while the place counts passed levels: with 2 passed, items 1 and 2
        // are finished, 3 is current and the rest are inactive.
        if (i - 1 < _currentCountryLevelsPassed)
            image->color = settings->finishedLevelColor;
        else if (i == _currentCountryLevelsPassed + 1)
            image->color = settings->currentLevelColor;
        else
            image->color = settings->inactiveLevelColor;
    }
}

void LeagueSystem::LoadLevel() {
    if (!levelSystem) levelSystem = engine::FindObjectOfType<LevelSystem>();
    if (!levelSystem || !levelSystem->sceneObject().IsActiveInHierarchy()) {
        // At creation the loader may be in a part of the scene not yet brought to life: try at start.
        _levelPending = true;
        return;
    }
    // Reached only once the loader is ready, so a postponed attempt neither resets the score nor
    // counts as a load.
    ScoreSystem::ResetScore();
    SaveSystem::SetInt(SaveKeys::LevelLoadCount, SaveSystem::GetInt(SaveKeys::LevelLoadCount) + 1);
    int level = 0;
    std::string coreScene;
    if (_playsInfiniteLeague) {
        const auto& names = settings->CoreSceneNames;
        const int index = infiniteLeageData->coreSceneIndex;
        // RecordFits accepts any index when the list of core scenes is empty. The name then stays
        // empty and the loader keeps its own.
        if (index >= 0 && index < static_cast<int>(names.size()))
            coreScene = names[static_cast<size_t>(index)];
        // The record holds at least LevelsPerCountry entries and the position is below that count.
        // Position 3 reads the fourth drawn level.
        level = infiniteLeageData->levelIndexes[static_cast<size_t>(_currentCountryLevelsPassed)];
    } else {
        // Past the last authored country there is no country asset to ask, so the level list's
        // core scene is used.
        if (_countriesPassed >= settings->CountryCount())
            coreScene = GameLevelListSettings::Instance()->CoreSceneName();
        else if (const CountryAsset* country = settings->Country(_countriesPassed))
            coreScene = country->CountryCoreSceneName;
        level = LevelNumber();
    }
    // An empty name must not replace the one the loader already has.
    if (!coreScene.empty()) levelSystem->SetCoreSceneName(coreScene);
    engine::Trace::Emit("league", {{"event", "load"},
                                   {"country", _countriesPassed},
                                   {"position", _currentCountryLevelsPassed},
                                   {"level", level},
                                   {"infinite", _playsInfiniteLeague},
                                   {"coreScene", levelSystem->CoreSceneName()}});
    levelSystem->LoadLevelAsync(level);
}

void LeagueSystem::OnLevelEnded() {
    if (_levelWon) {
        engine::Log::Warning("LeagueSystem: this level was already won; the second goal does not advance");
        return;
    }
    // Raised before the listeners run, so a goal reported from inside one of them stops at the
    // check above. It is never lowered: the next win needs a newly created league.
    _levelWon = true;
    LevelEnded.Invoke();
    if (!_usable) return;
    const int perCountry = settings->LevelsPerCountry;
    if (customLevelPendingLoad <= 0) {
        customLevelPendingLoad = 0;
        _currentCountryLevelsPassed += 1;
        // With 5 levels per country, the fifth win brings the position to 5, which becomes one
        // more country and position 0.
        if (_currentCountryLevelsPassed >= perCountry) {
            _countriesPassed += 1;
            // Drawn after the country count has gone up, since the draw depends on it. With 4
            // countries the first pass is drawn on reaching index 3, and another on each country
            // after that.
            if (_countriesPassed >= settings->CountryCount() - 1) GenerateRandomLeague();
            SaveSystem::SetInt(countrySaveKey, _countriesPassed);
            _currentCountryLevelsPassed = 0;
        }
        SaveSystem::SetInt(levelSaveKey, _currentCountryLevelsPassed);
    } else {
        // Winning level n means n levels are passed, so there is no n - 1 here. With 5 per
        // country, level 10 gives country 2 and position 0, which is level 11 next.
        const int n = customLevelPendingLoad;
        _currentCountryLevelsPassed = n % perCountry;
        _countriesPassed = n / perCountry;
        SaveSystem::SetInt(countrySaveKey, _countriesPassed);
        SaveSystem::SetInt(levelSaveKey, _currentCountryLevelsPassed);
        CustomLevelToLoad = 0;
        customLevelPendingLoad = 0;
    }
    engine::Trace::Emit("league", {{"event", "won"},
                                   {"country", _countriesPassed},
                                   {"position", _currentCountryLevelsPassed},
                                   {"next", LevelNumber()}});
}

void LeagueSystem::GenerateRandomLeague() {
    if (!settings) return;
    const int countries = settings->CountryCount();
    // With a single country the loop below could never find a next country that differs from the
    // current one.
    if (countries < 2) {
        engine::Log::Errorf(
            "LeagueSystem: the endless league needs two or more countries ({} has {}); no pass is drawn",
            settings->assetPath(), countries);
        return;
    }
    InfiniteLeagueSaveData data;
    // The first pass starts from the last authored country. Later passes move on to the country
    // the previous record announced, and index 0 serves when there is no record to follow.
    if (countries == _countriesPassed + 1)
        data.CurrentCountryIndex = _countriesPassed;
    else if (infiniteLeageData)
        data.CurrentCountryIndex = infiniteLeageData->NextCountryIndex;
    else
        data.CurrentCountryIndex = 0;
    do {
        data.NextCountryIndex = engine::Random::Range(0, countries);
    } while (data.NextCountryIndex == data.CurrentCountryIndex);
    const int levelCount = GameLevelListSettings::Instance()->LevelCount();
    // Each place is drawn on its own, so a level can occur more than once in a pass.
    for (int i = 0; i < settings->LevelsPerCountry; ++i)
        data.levelIndexes.push_back(engine::Random::Range(1, levelCount));
    data.coreSceneIndex = engine::Random::Range(0, static_cast<int>(settings->CoreSceneNames.size()));
    // The copy in memory is replaced along with the file, because the next draw reads its
    // NextCountryIndex from here.
    infiniteLeageData = data;
    SaveSystem::Save(infiniteLeagueSaveKey, data);
}

bool LeagueSystem::RecordFits(const InfiniteLeagueSaveData& data, std::string& why) const {
    const int countries = settings->CountryCount();
    auto country = [&](int index) { return index >= 0 && index < countries; };
    if (!country(data.CurrentCountryIndex) || !country(data.NextCountryIndex)) {
        why = fmt::format("countries {} and {} of {}", data.CurrentCountryIndex, data.NextCountryIndex,
                          countries);
        return false;
    }
    if (data.NextCountryIndex == data.CurrentCountryIndex) {
        why = "the next country is the current one";
        return false;
    }
    // Extra entries are allowed, as the position never reaches them: with 5 levels per country, 4
    // entries are refused and 6 fit.
    if (static_cast<int>(data.levelIndexes.size()) < settings->LevelsPerCountry) {
        why = fmt::format("{} levels for {} places", data.levelIndexes.size(), settings->LevelsPerCountry);
        return false;
    }
    // The end is exclusive: a LevelCount() of 40 accepts 1 to 39. The floor of 2 keeps level 1
    // acceptable when the list is shorter.
    const int levelEnd = std::max(2, GameLevelListSettings::Instance()->LevelCount());
    for (int level : data.levelIndexes)
        if (level < 1 || level >= levelEnd) {
            why = fmt::format("level {} is not in the level list", level);
            return false;
        }
    const int cores = static_cast<int>(settings->CoreSceneNames.size());
    if (cores > 0 && (data.coreSceneIndex < 0 || data.coreSceneIndex >= cores)) {
        why = fmt::format("core scene {} of {}", data.coreSceneIndex, cores);
        return false;
    }
    return true;
}

} // namespace Vantoro

// The names are strings apart from the member pointers, so renaming a member does not change its
// registered name. The endless record is left out because it comes from the save store.
ENGINE_REFLECT(Vantoro::LeagueSystem) {
    using Vantoro::LeagueSystem;
    type.Field("CustomLevelToLoad", &LeagueSystem::CustomLevelToLoad);
    type.Field("settings", &LeagueSystem::settings);
    type.Field("currentCountryImage", &LeagueSystem::currentCountryImage);
    type.Field("nextCountryImage", &LeagueSystem::nextCountryImage);
    type.Field("currentCountryNameText", &LeagueSystem::currentCountryNameText);
    type.Field("nextCountryNameText", &LeagueSystem::nextCountryNameText);
    type.Field("levelNumberText", &LeagueSystem::levelNumberText);
    type.Field("LevelsLayout", &LeagueSystem::LevelsLayout);
    type.Field("LevelItemTemplate", &LeagueSystem::LevelItemTemplate);
    type.Field("BigLevelItemTemplate", &LeagueSystem::BigLevelItemTemplate);
    type.Field("levelSystem", &LeagueSystem::levelSystem);
    type.Operation("OnLevelEnded", &LeagueSystem::OnLevelEnded);
    type.Operation("GenerateRandomLeague", &LeagueSystem::GenerateRandomLeague);
}
