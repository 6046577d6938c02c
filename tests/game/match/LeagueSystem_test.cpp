// The league: which level a saved place asks for, what a win saves, the course from the authored
// countries into the endless league, the endless draw and its record, and how the league hears the goal.
#include "tests/game/match/LeagueTest.h"

#include <gmock/gmock.h>

#include <optional>
#include <set>

using namespace engine;
using namespace Vantoro;
using CommonUI::SaveSystem;
using LeagueTesting::LeagueTest;
using testing::ElementsAre;

namespace {

// Three countries of nine levels; country cores "Day", "Dusk" and none (the loader keeps "Default Stadium").
const InfiniteLeagueSaveData kPass{1, 2, {11, 12, 13, 14, 15, 16, 17, 18, 19}, 2};
// Fits a place in country 2, the last authored one: the pass starts there and goes on to country
// 0. Its levels, 31 to 39, share no number with kPass, so an asked level shows which record was
// used.
const InfiniteLeagueSaveData kLastCountryPass{2, 0, {31, 32, 33, 34, 35, 36, 37, 38, 39}, 1};

using LeagueProgress = LeagueTest;

// Checks how a place becomes a level. In the authored countries it is country * 9 + level + 1, so
// country 1, level 3 asks for 13. Past them the level is an index into the record, so level 4 with
// kPass asks for 15, whatever the country number is. A pending developer level goes before both.
TEST_F(LeagueProgress, SavedPlaceChoosesTheLevelItsCoreSceneAndTheFlags) {
    struct Case {
        const char* what;
        int country, level;
        std::optional<InfiniteLeagueSaveData> record;
        int pending;
        int asked;
        std::string core;
        // An index into the three test countries, compared by their flag sprites.
        int currentFlag, nextFlag; // -1: the map keeps its own (none)
        bool endless;
    };
    // Developer level 23 is turned back into a place: (23 - 1) / 9 = 2 and (23 - 1) % 9 = 4, so it
    // shows country 2. Level 40 gives country 4, which has no asset, so no flag is set. A saved
    // level of 12 is limited to 8, the last index, and asks for 1 * 9 + 8 + 1 = 18. With kPass,
    // core scene index 2 stands for "Core C".
    const Case cases[] = {
        {"first run", 0, 0, std::nullopt, 0, 1, "Day", 0, 1, false},
        {"country 1 level 3", 1, 3, std::nullopt, 0, 13, "Dusk", 1, 2, false},
        {"last authored country shows the drawn next", 2, 8, kLastCountryPass, 0, 27, "Default Stadium", 2, 0,
         false},
        {"endless league", 3, 4, kPass, 0, 15, "Core C", 1, 2, true},
        {"endless league, later pass", 7, 0, kPass, 0, 11, "Core C", 1, 2, true},
        {"developer level 23", 0, 0, std::nullopt, 23, 23, "Default Stadium", 2, -1, false},
        {"developer level beats the endless league", 5, 0, kPass, 23, 23, "Default Stadium", 2, 1, false},
        {"developer level past the countries", 0, 0, std::nullopt, 40, 40, "Default Stadium", -1, -1, false},
        {"place moved back before the endless league", 0, 5, kPass, 0, 6, "Day", 0, 1, false},
        {"saved level past the country is mended", 1, 12, std::nullopt, 0, 18, "Dusk", 1, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshRun();
        SavePlace(c.country, c.level);
        if (c.record) SaveSystem::Save("InfiniteLeague", *c.record);
        // This is a static value that outlives the scene, so it is set for every case, also when
        // it is 0.
        LeagueSystem::customLevelPendingLoad = c.pending;
        LeagueSystem* league = StartScene();
        ASSERT_NE(league, nullptr);
        EXPECT_EQ(Asked(), c.asked);
        EXPECT_EQ(Loader()->CoreSceneName(), c.core);
        EXPECT_EQ(Shown("Current Flag"), c.currentFlag < 0 ? nullptr : Flag(c.currentFlag));
        EXPECT_EQ(Shown("Next Flag"), c.nextFlag < 0 ? nullptr : Flag(c.nextFlag));
        EXPECT_EQ(league->PlaysInfiniteLeague(), c.endless);
        EXPECT_EQ(LeagueSystem::IsInInfiniteLeague(), c.endless);
        EXPECT_EQ(rec.CountLogs(LogLevel::Error), 0);
    }
    // The mended place is logged but not as an error, since the case also passed the error count
    // of 0 above.
    EXPECT_TRUE(rec.Logged("saved level 12 is outside the 9 levels of a country; level 8 is played"));
}

// Wins one level from each place, then loads the start scene again to prove that the saved place
// leads to the right next level.
TEST_F(LeagueProgress, AWinSavesTheNextPlace) {
    struct Case {
        const char* what;
        int country, level;
        std::optional<InfiniteLeagueSaveData> record;
        int pending;
        int savedCountry, savedLevel;
        // The writes in the order they are made, so a needless extra save fails the case as well.
        std::vector<std::string> saves;
        int madeRecordCurrent; // -1: no record is drawn
        int nextAsked;         // 0: the drawn record's level at the saved place
    };
    // The country is written only when it changes; a win inside a country writes the level alone.
    const std::vector<std::string> place = {"Prefs/countryIndex", "Prefs/level"};
    // The record is written first, so by the time the new place is saved its pass is already
    // stored.
    const std::vector<std::string> drawnPlace = {"InfiniteLeague/InfiniteLeague", "Prefs/countryIndex",
                                                 "Prefs/level"};
    // Winning developer level 23 counts as winning its place, country 2, level 4, so 2 and 5 are
    // saved and 24 comes next. Ending country 1 already draws a pass that starts in country 2.
    // Ending kPass draws one that starts in 2, its next country, and ending kLastCountryPass one
    // that starts in 0.
    const Case cases[] = {
        {"inside a country", 0, 3, std::nullopt, 0, 0, 4, {"Prefs/level"}, -1, 5},
        {"9th win of country 0", 0, 8, std::nullopt, 0, 1, 0, place, -1, 10},
        {"last level before the last country draws a pass", 1, 8, std::nullopt, 0, 2, 0, drawnPlace, 2, 19},
        {"last authored country ends", 2, 8, kLastCountryPass, 0, 3, 0, drawnPlace, 0, 0},
        {"an endless pass ends", 3, 8, kPass, 0, 4, 0, drawnPlace, 2, 0},
        {"inside an endless pass", 3, 2, kPass, 0, 3, 3, {"Prefs/level"}, -1, 14},
        {"developer level 23", 0, 0, std::nullopt, 23, 2, 5, place, -1, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshRun();
        SavePlace(c.country, c.level);
        if (c.record) SaveSystem::Save("InfiniteLeague", *c.record);
        LeagueSystem::customLevelPendingLoad = c.pending;
        ASSERT_NE(StartScene(), nullptr);
        // Loading the start scene saves values of its own, so the trace is emptied to leave only
        // the writes of the win.
        rec.trace.clear();
        Win();
        EXPECT_EQ(Saves(), c.saves);
        EXPECT_EQ(SaveSystem::GetInt("countryIndex"), c.savedCountry);
        EXPECT_EQ(SaveSystem::GetInt("level"), c.savedLevel);
        // Holds for the developer case too: the win uses up the pending level, and the saved place
        // takes over from there.
        EXPECT_EQ(LeagueSystem::customLevelPendingLoad, 0);
        const auto record = Record();
        if (c.madeRecordCurrent >= 0) {
            ASSERT_TRUE(record);
            EXPECT_EQ(record->CurrentCountryIndex, c.madeRecordCurrent);
            EXPECT_NE(record->NextCountryIndex, record->CurrentCountryIndex);
            EXPECT_EQ(League()->infiniteLeageData, record);
        } else {
            // Without a draw the stored record must be untouched, or still absent if the case
            // began without one.
            EXPECT_EQ(record, c.record);
        }
        StartScene();
        EXPECT_EQ(Asked(),
                  c.nextAsked ? c.nextAsked : record->levelIndexes[static_cast<size_t>(c.savedLevel)]);
    }
}

// Plays 45 wins in a row: 27 through the three authored countries and 18 through two endless
// passes. Each round loads the start scene, compares what is shown and asked for with the win
// number, and then wins.
TEST_F(LeagueProgress, CourseRunsThroughTheCountriesIntoEndlessPasses) {
    std::vector<int> asked;
    std::vector<InfiniteLeagueSaveData> passes;
    for (int win = 0; win < 45; ++win) {
        LeagueSystem* league = StartScene();
        ASSERT_NE(league, nullptr);
        asked.push_back(Asked());
        const auto record = Record();
        // The same record is read on nine loads in a row, so it is kept only when it differs from
        // the last one.
        if (record && (passes.empty() || !(passes.back() == *record))) passes.push_back(*record);
        // The pass is drawn when country 1 ends, so the last authored country already shows its next.
        EXPECT_EQ(record.has_value(), win >= 18) << win;
        if (win < 27) {
            EXPECT_EQ(asked.back(), win + 1);
            EXPECT_FALSE(LeagueSystem::IsInInfiniteLeague()) << win;
            EXPECT_EQ(Shown("Current Flag"), Flag(win / 9));
            // The first two countries show the next authored one. The last, wins 18 to 26, has
            // none after it and shows the next country of the drawn pass.
            EXPECT_EQ(Shown("Next Flag"), Flag(win < 18 ? win / 9 + 1 : record->NextCountryIndex));
        } else {
            EXPECT_TRUE(LeagueSystem::IsInInfiniteLeague()) << win;
            // The endless part begins at win 27, a multiple of nine, so win % 9 is the place in
            // the pass: win 31 plays index 4.
            EXPECT_EQ(asked.back(), record->levelIndexes[static_cast<size_t>(win % 9)]) << win;
            EXPECT_EQ(Shown("Current Flag"), Flag(record->CurrentCountryIndex));
            EXPECT_EQ(Shown("Next Flag"), Flag(record->NextCountryIndex));
            EXPECT_EQ(Loader()->CoreSceneName(),
                      league->settings->CoreSceneNames[static_cast<size_t>(record->coreSceneIndex)]);
        }
        Win();
    }
    // Drawn after wins 18, 27, 36 and 45; each pass starts in the country the last one showed as next.
    ASSERT_EQ(passes.size(), 3u);
    EXPECT_EQ(passes[0].CurrentCountryIndex, 2);
    for (size_t i = 1; i < passes.size(); ++i)
        EXPECT_EQ(passes[i].CurrentCountryIndex, passes[i - 1].NextCountryIndex);
    // The pass drawn after win 45 is not in the list, because no load follows it inside the loop.
    // It is read from the save instead.
    EXPECT_EQ(Record()->CurrentCountryIndex, passes.back().NextCountryIndex);
    // 45 wins of nine levels per country make 5 countries passed, with level 0 next; the country
    // number goes on growing past the authored three.
    EXPECT_EQ(SaveSystem::GetInt("countryIndex"), 5);
    EXPECT_EQ(SaveSystem::GetInt("level"), 0);
}

// A developer level survives a lost match, because only a win clears the pending value. The league
// reports the place that belongs to it, 2 countries and 4 levels passed, without saving that
// place.
TEST_F(LeagueProgress, DeveloperLevelStaysAskedForUntilItIsWon) {
    LeagueSystem::customLevelPendingLoad = 23;
    StartScene();
    EXPECT_EQ(Asked(), 23);
    EXPECT_EQ(League()->CountriesPassed(), 2);
    EXPECT_EQ(League()->CurrentCountryLevelsPassed(), 4);
    StartScene(); // lost: the retry reloads the start scene
    EXPECT_EQ(Asked(), 23);
    EXPECT_EQ(LeagueSystem::customLevelPendingLoad, 23);
    // No level has been saved yet, so trying out a level and losing it leaves the player's
    // progress as it was.
    EXPECT_FALSE(SaveSystem::HasKey("level"));
    Win();
    StartScene();
    // The win saved country 2, level 5, so the next level now comes from the saved place and not
    // from the pending value.
    EXPECT_EQ(Asked(), 24);
    EXPECT_EQ(LeagueSystem::customLevelPendingLoad, 0);
}

TEST_F(LeagueProgress, LevelLoadCountGrowsByOneAtEveryLoadOfTheStartScene) {
    SaveSystem::SetInt("LevelLoadCount", 4);
    // Keeps the save made by the line above out of the count below.
    rec.trace.clear();
    StartScene();
    StartScene(); // retry
    Win();
    StartScene(); // next level
    StartScene(); // revive
    // The count begins at 4 and the start scene is loaded four times, so it ends at 8. The win
    // between the loads does not add to it.
    EXPECT_EQ(SaveSystem::GetInt("LevelLoadCount"), 8);
    int counted = 0;
    for (const std::string& save : Saves())
        counted += save == "Prefs/LevelLoadCount";
    EXPECT_EQ(counted, 4);
    EXPECT_EQ(rec.TraceOf("league").size(), 5u); // four loads and one win
}

// Draws many passes in a row and checks that each one follows from the one before, stays in range
// and is saved. A last load then shows that the stored record is the one that gets played.
TEST_F(LeagueProgress, EndlessDrawStaysInRangeAndItsRecordRoundTrips) {
    SavePlace(3, 0);
    SaveSystem::Save("InfiniteLeague", kPass);
    LeagueSystem* league = StartScene();
    ASSERT_NE(league, nullptr);
    std::set<int> levels, cores, nexts;
    InfiniteLeagueSaveData previous = kPass;
    // 300 passes of nine levels make 2700 draws over 59 level numbers, enough for the sets below
    // to be complete in practice. Fewer draws could make the exact size checks fail by chance.
    for (int draw = 0; draw < 300; ++draw) {
        league->GenerateRandomLeague();
        // This refers to the league's own record, which the next draw overwrites, so it is copied
        // into previous at the end of the round.
        const InfiniteLeagueSaveData& drawn = *league->infiniteLeageData;
        ASSERT_EQ(drawn.CurrentCountryIndex, previous.NextCountryIndex) << draw;
        ASSERT_NE(drawn.NextCountryIndex, drawn.CurrentCountryIndex) << draw;
        ASSERT_EQ(drawn.levelIndexes.size(), 9u);
        levels.insert(drawn.levelIndexes.begin(), drawn.levelIndexes.end());
        cores.insert(drawn.coreSceneIndex);
        nexts.insert(drawn.NextCountryIndex);
        // Read back from the save right after the draw, so storing the pass must be part of
        // GenerateRandomLeague itself.
        ASSERT_EQ(Record(), drawn) << draw;
        previous = drawn;
    }
    // Level numbers from 1 up to but not including the level count (60); every core scene and country.
    EXPECT_EQ(*levels.begin(), 1);
    EXPECT_EQ(*levels.rbegin(), 59);
    EXPECT_EQ(levels.size(), 59u);
    EXPECT_EQ(cores, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(nexts, (std::set<int>{0, 1, 2}));
    // The next load reads back exactly what was stored.
    EXPECT_EQ(StartScene()->infiniteLeageData, previous);
    EXPECT_EQ(Asked(), previous.levelIndexes[0]);

    // In the last authored country the pass starts there, whatever the record said.
    SavePlace(2, 0);
    league = StartScene();
    league->GenerateRandomLeague();
    EXPECT_EQ(league->infiniteLeageData->CurrentCountryIndex, 2);
}

// Listeners of LevelEnded must still see the place that was just won: the saved level is 2 when
// the event fires and 3 afterwards. The second goal in the same run is logged and ignored, so the
// event is heard once and the level does not reach 4.
TEST_F(LeagueProgress, LevelEndedFiresOnceBeforeTheAdvanceEvenWhileTheMapIsHidden) {
    SavePlace(0, 2);
    StartScene();
    std::vector<int> heard;
    // The event is static and the callback refers to a local vector, so it has to be removed at
    // the end of the test; left in place, a later win would write to a vector that is gone.
    LeagueSystem::LevelEnded.AddListener(
        this, std::function<void()>([&heard] { heard.push_back(SaveSystem::GetInt("level")); }));
    // The main menu around the map goes away during play and may come back.
    SceneObject& map = League()->sceneObject();
    // The map is left hidden when the goal comes, so the league must keep listening while
    // inactive. Showing it once in between checks that coming back does not attach it a second
    // time.
    map.SetActive(false);
    map.SetActive(true);
    map.SetActive(false);
    Win();
    Win(); // a second goal in the same run
    EXPECT_THAT(heard, ElementsAre(2));
    EXPECT_EQ(SaveSystem::GetInt("level"), 3);
    EXPECT_TRUE(rec.Logged("this level was already won"));
    LeagueSystem::LevelEnded.RemoveAll(this);
}

// Guards against depending on the order of creation. The league comes up before the loader it
// gives its level to and before the controller it hears the goal from, yet country 1, level 0 must
// still ask for level 10 with the core "Dusk".
TEST_F(LeagueProgress, LeagueCreatedBeforeTheControllerAndTheLoaderStillLoadsAndHearsTheGoal) {
    SavePlace(1, 0);
    StartScene("One Object");
    EXPECT_EQ(Asked(), 10);
    EXPECT_EQ(Loader()->CoreSceneName(), "Dusk") << "the loader's creation must not undo the country's core";
    Win();
    // The win reached the league and moved the level from 0 to 1, so it did find the controller
    // that was created after it.
    EXPECT_EQ(SaveSystem::GetInt("level"), 1);
    EXPECT_EQ(rec.CountLogs(LogLevel::Error), 0);
}

} // namespace
