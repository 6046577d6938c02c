// Broken or missing league data and save values: each is logged, nothing crashes, and the league plays
// on with what it can.
#include "tests/game/match/LeagueTest.h"

#include <functional>

using namespace engine;
using namespace Vantoro;
using CommonUI::SaveSystem;
using LeagueTesting::LeagueFiles;
using LeagueTesting::LeagueTest;

namespace {

using LeagueFaults = LeagueTest;

// Tells the loop below which set of checks a case gets once the start scene has been loaded.
enum class Outcome {
    Plays,          // asks for `asked`
    PlaysDrawnPass, // a pass was drawn anew and its first level is asked for
    NothingAsked,   // the league is there but chooses nothing
    NoStartScene    // the start scene cannot be built
};

// Runs each fault from a new state: good files are written, the case damages one thing, the start
// scene is loaded, and then the log line and the outcome are checked. The log text is part of the
// check, so rewording a message in the league code means changing it here.
TEST_F(LeagueFaults, BadDataIsLoggedAndTheLeagueGoesOn) {
    struct Case {
        const char* what;
        LeagueFiles files;
        // Called after the league files and the start scene are written, so it can overwrite
        // either of them.
        std::function<void(LeagueFaults&)> setup;
        const char* logged;
        Outcome outcome;
        // Read only for Plays; the other outcomes take their expected level from the drawn record
        // or expect none.
        int asked = 0;
    };
    // Country 3 lies past the three authored ones (0 to 2), so the league has to read the record,
    // and the bytes written here are not in its format.
    auto garbage = [](LeagueFaults& t) {
        SavePlace(3, 0);
        std::filesystem::create_directories(t.bin);
        std::ofstream(t.bin + "InfiniteLeague", std::ios::binary) << "not a record at all";
    };
    // The record is captured by value because the returned function runs long after this call has
    // ended.
    auto record = [](InfiniteLeagueSaveData data) {
        return [data](LeagueFaults&) {
            SavePlace(3, 0);
            SaveSystem::Save("InfiniteLeague", data);
        };
    };
    const LeagueFiles plain;
    LeagueFiles noLevels;
    noLevels.perCountry = 0;
    LeagueFiles noMilestones;
    noMilestones.milestone = 0;
    // The record cases stand at country 3 and break one rule each. Valid country and core scene
    // indexes are 0 to 2, so 7 and 3 are refused; {5, 6} has two levels where nine are needed;
    // level numbers start at 1, so 0 is refused. In the negative case, country -4 is played as
    // country 0 while the saved level 2 is kept, which asks for level 3.
    const Case cases[] = {
        {"league without settings", plain,
         [](LeagueFaults& t) {
             t.Write("scenes/First Scene.scene.json", R"({"objects": [
                 {"name": "Game Manager", "components": [{"type": "Vantoro::GameStarter"}, {"type": "Vantoro::GameManager"}]},
                 {"name": "Level System", "components": [{"type": "Vantoro::LevelSystem"}]},
                 {"name": "Level Map", "components": [{"type": "Vantoro::LeagueSystem"}]}]})");
         },
         "no league settings", Outcome::NothingAsked},
        {"no levels per country", noLevels, [](LeagueFaults&) {}, "LevelsPerCountry must be at least 1",
         Outcome::NothingAsked},
        {"no milestones", noMilestones, [](LeagueFaults&) {}, "milestoneLevels must be at least 1",
         Outcome::Plays, 1},
        {"damaged endless record", plain, garbage, "the endless league record could not be read",
         Outcome::PlaysDrawnPass},
        {"record of unknown countries", plain, record({1, 7, {5, 5, 5, 5, 5, 5, 5, 5, 5}, 0}),
         "does not fit the league (countries 1 and 7 of 3)", Outcome::PlaysDrawnPass},
        {"record too short", plain, record({1, 2, {5, 6}, 0}), "2 levels for 9 places",
         Outcome::PlaysDrawnPass},
        {"record with level 0", plain, record({1, 2, {0, 5, 5, 5, 5, 5, 5, 5, 5}, 0}),
         "level 0 is not in the level list", Outcome::PlaysDrawnPass},
        {"record of an unknown core scene", plain, record({1, 2, {5, 5, 5, 5, 5, 5, 5, 5, 5}, 3}),
         "core scene 3 of 3", Outcome::PlaysDrawnPass},
        {"record lost past the authored countries", plain, [](LeagueFaults&) { SavePlace(4, 0); },
         "no endless league record for this place", Outcome::PlaysDrawnPass},
        {"negative saved country", plain, [](LeagueFaults&) { SavePlace(-4, 2); },
         "saved country -4 is negative", Outcome::Plays, 3},
        {"missing country file", plain,
         [](LeagueFaults& t) {
             // C0 is still there and C9 is not. One missing country is enough to stop the whole
             // start scene from being built, and the log names the file.
             t.Write("league/League.asset.json", R"({"type": "Vantoro::LeagueSettingsAsset",
                 "countryAssets": [{"asset": "league/C0.asset.json"}, {"asset": "league/C9.asset.json"}]})");
         },
         "league/C9.asset.json", Outcome::NoStartScene},
        {"league file that is not JSON", plain,
         [](LeagueFaults& t) { t.Write("league/League.asset.json", "{\"type\": \"Vantoro::Leag"); },
         "league/League.asset.json: not a JSON object", Outcome::NoStartScene},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The order is fixed: FreshRun clears the last case and writes the files, and the setup
        // must come after it or its damage would be overwritten.
        FreshRun(c.files);
        WriteStartScene("First Scene", false);
        c.setup(*this);
        LeagueSystem* league = StartScene();
        EXPECT_TRUE(rec.Logged(c.logged));
        // Without a start scene there is no league to question, so the case ends after the log
        // check.
        if (c.outcome == Outcome::NoStartScene) {
            EXPECT_EQ(league, nullptr);
            continue;
        }
        ASSERT_NE(league, nullptr);
        const auto loads = rec.TraceOf("league");
        switch (c.outcome) {
        case Outcome::Plays:
            ASSERT_EQ(loads.size(), 1u);
            EXPECT_EQ(Asked(), c.asked);
            break;
        case Outcome::PlaysDrawnPass: {
            const auto drawn = Record();
            ASSERT_TRUE(drawn);
            // The replacement pass must be both in memory and on disk. If it were only in memory,
            // a retry would draw another pass and change the level being played.
            EXPECT_EQ(league->infiniteLeageData, drawn);
            EXPECT_TRUE(league->PlaysInfiniteLeague());
            EXPECT_EQ(Asked(), drawn->levelIndexes[0]);
            break;
        }
        default:
            // Only NothingAsked gets here, since NoStartScene has already left the loop body.
            EXPECT_TRUE(loads.empty());
            EXPECT_EQ(Asked(), 0);
            // A goal still ends the level; nothing can be advanced.
            rec.trace.clear();
            // The trace was emptied just before, so Saves() lists only what this win wrote, and
            // that must be nothing.
            Win();
            EXPECT_TRUE(Saves().empty());
        }
    }
}

// An endless pass needs a next country that differs from the current one, which a single country
// cannot give. The league then goes on counting: country 0, level 8 asks for 0 * 9 + 8 + 1 = 9,
// the win moves the place to country 1, level 0, and that asks for 1 * 9 + 0 + 1 = 10.
TEST_F(LeagueFaults, OneCountryCannotDrawAnEndlessPassAndKeepsCounting) {
    LeagueFiles one;
    one.countries = 1;
    FreshRun(one);
    SavePlace(0, 8);
    StartScene();
    EXPECT_TRUE(rec.Logged("countryAssets holds 1 countries; the endless league needs two or more"));
    EXPECT_EQ(Asked(), 9);
    Win();
    EXPECT_TRUE(rec.Logged("the endless league needs two or more countries"));
    EXPECT_FALSE(SaveSystem::FileExists("InfiniteLeague"));
    EXPECT_EQ(SaveSystem::GetInt("countryIndex"), 1);
    StartScene();
    EXPECT_EQ(Asked(), 10);
    // Country 1 has no asset and there is no pass to name a core scene, so the loader keeps its
    // default one.
    EXPECT_EQ(Loader()->CoreSceneName(), "Default Stadium");
    EXPECT_FALSE(League()->PlaysInfiniteLeague());
}

// The scene holds a league but neither a loader nor a match controller. The league must still come
// up and log both gaps, so the scene itself is built and returned.
TEST_F(LeagueFaults, NoLoaderInTheStartSceneIsLoggedAtStart) {
    Write("scenes/No Loader.scene.json", R"({"objects": [
        {"name": "Level Map", "components": [{"type": "Vantoro::LeagueSystem",
            "settings": {"asset": "league/League.asset.json"}}]}]})");
    ASSERT_NE(StartScene("No Loader"), nullptr);
    EXPECT_TRUE(rec.Logged("no active LevelSystem in the loaded scenes; level 1 is not loaded"));
    EXPECT_TRUE(rec.Logged("no match controller"));
}

} // namespace
