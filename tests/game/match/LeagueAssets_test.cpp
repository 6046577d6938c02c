// The shipped league data and interface templates: the countries and their core scenes, the level list,
// and the level map and level picker as the start scene instantiates them.
#include "support/EngineTest.h"

#include "engine/scene/Assets.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"
#include "game/foundation/SaveSystem.h"
#include "game/match/CustomLevelLoader.h"
#include "game/match/DebuglevelItem.h"
#include "game/match/GameLevelListSettings.h"
#include "game/match/LeagueSystem.h"
#include "game/match/LevelSystem.h"

#include <fmt/format.h>

#include <map>
#include <set>

using namespace engine;
using namespace Vantoro;

namespace {

// Each country plays in a stadium of its own; the endless league picks among them.
const std::set<std::string> kCountryStadiums = {"Stadium Italy", "Stadium Sweden", "Stadium Japan",
                                                "Stadium Germany", "Stadium Argentina"};

// Runs against the shipped assets instead of files written by the test. The level list singleton
// and the asset cache are shared by the whole process, so both are cleared before and after each
// test to keep edited or stale data from crossing over.
class LeagueAssets : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Paths::SetPersistentDataPath(TempDir());
        GameLevelListSettings::ResetInstance();
        Assets::ClearCache();
    }
    void TearDown() override {
        GameLevelListSettings::ResetInstance();
        Assets::ClearCache();
        EngineTest::TearDown();
    }
    /// A canvas with the loader, as the start scene has them.
    Transform* Shell() {
        // The loader exists before any template is built, so the league in the level map finds it
        // when it starts.
        SceneObject::Create("Level System")->AddComponent<LevelSystem>();
        auto* canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        return &canvas->transform();
    }
    // A template that fails to load reports its error text as a test failure and gives null, so
    // callers have to check the result before they use it.
    static SceneObject* Build(const std::string& templatePath, Transform* parent) {
        std::string error;
        auto t = Assets::Load<Template>(templatePath, &error);
        EXPECT_TRUE(t) << error;
        return t ? Instantiate(*t, parent) : nullptr;
    }
    /// The level map under the start scene's shell, a frame after it came: its league system.
    LeagueSystem* LevelMap() {
        SceneObject* map = Build("ui/Level Map.template.json", Shell());
        EXPECT_NE(map, nullptr);
        if (!map) return nullptr;
        // The league system does its work when it starts, so the map needs a frame before its
        // loader request, texts and flags can be read.
        RunFrames(1);
        return map->GetComponent<LeagueSystem>();
    }
};

TEST_F(LeagueAssets, LeagueHasFiveCountriesOfNineLevelsEachInItsOwnStadium) {
    std::string error;
    auto league = Assets::Load<LeagueSettingsAsset>("data/league/League.asset.json", &error);
    ASSERT_TRUE(league) << error;
    // The message after << is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(league->Problems().empty()) << league->Problems().front();
    EXPECT_EQ(league->LevelsPerCountry, 9);
    EXPECT_EQ(league->milestoneLevels, 3);
    // Comparing as sets ignores the order of the core scenes, which is free to change in the
    // asset.
    EXPECT_EQ(std::set<std::string>(league->CoreSceneNames.begin(), league->CoreSceneNames.end()),
              kCountryStadiums);
    ASSERT_GE(league->CountryCount(), 5);
    std::set<std::string> names, cores;
    for (int i = 0; i < league->CountryCount(); ++i) {
        const CountryAsset* country = league->Country(i);
        ASSERT_NE(country, nullptr);
        ASSERT_TRUE(country->sprite);
        EXPECT_NE(country->sprite->flag(), nullptr) << country->countryName;
        // insert reports false in second for a value that is already there, so a repeated country
        // name fails here, and a repeated stadium fails two lines below.
        EXPECT_TRUE(names.insert(country->countryName).second) << country->countryName;
        EXPECT_EQ(country->CountryCoreSceneName, "Stadium " + country->countryName);
        EXPECT_TRUE(cores.insert(country->CountryCoreSceneName).second) << country->CountryCoreSceneName;
    }
}

// Five countries of nine levels need 45 scenes. The list ends exactly there, so asking for 46
// throws instead of giving a made-up name.
TEST_F(LeagueAssets, LevelListNamesAScenePerLevel) {
    GameLevelListSettings* levels = GameLevelListSettings::Instance();
    EXPECT_TRUE(levels->UseCoreScene());
    EXPECT_EQ(levels->CoreSceneName(), "Stadium Day");
    for (int n = 1; n <= 45; ++n)
        EXPECT_EQ(levels->GetLevelSceneName(n), fmt::format("Level {}", n)) << n;
    EXPECT_THROW(levels->GetLevelSceneName(46), std::out_of_range);
    // Missing settings would give an empty list with a log line; its absence shows that the
    // shipped file was really read.
    EXPECT_FALSE(rec.Logged("No GameLevelListSettings"));
}

// Draws enough passes to meet each value at least once. 80 passes of nine levels make 720 draws
// over 45 levels; with even, independent draws a given level would be missed about once in ten
// million runs. A single core scene is drawn per pass, so the five stadiums get 80 chances.
TEST_F(LeagueAssets, EndlessLeagueDrawsFromEveryAuthoredLevelAndCountryStadium) {
    LeagueSystem* league = LevelMap();
    ASSERT_NE(league, nullptr);
    std::set<int> levels;
    std::set<std::string> cores;
    for (int pass = 0; pass < 80; ++pass) {
        league->GenerateRandomLeague();
        ASSERT_TRUE(league->infiniteLeageData);
        for (int level : league->infiniteLeageData->levelIndexes) {
            // Level numbers start at 1, so a 0 here would mean that a zero-based index had leaked
            // out of the draw.
            ASSERT_GE(level, 1);
            ASSERT_LE(level, 45);
            levels.insert(level);
        }
        // at() throws on an index outside the list, so a bad core scene index fails the test
        // instead of reading past the end.
        cores.insert(league->settings->CoreSceneNames.at(league->infiniteLeageData->coreSceneIndex));
    }
    EXPECT_EQ(levels.size(), 45u) << "every authored level, the last one too, comes up";
    EXPECT_EQ(cores, kCountryStadiums);
}

// With nothing saved the league stands at country 0, level 0, which becomes level 1. The test
// follows that place through to the loader, the two flags, the texts and the row of level items.
TEST_F(LeagueAssets, LevelMapLoadsTheFirstLevelOfItaly) {
    LeagueSystem* league = LevelMap();
    ASSERT_NE(league, nullptr);
    LevelSystem* loader = FindObjectOfType<LevelSystem>();
    EXPECT_EQ(loader->CurrentLevel, 1);
    EXPECT_EQ(loader->LevelSceneName(), "Level 1");
    EXPECT_EQ(loader->CoreSceneName(), league->settings->Country(0)->CountryCoreSceneName);
    EXPECT_EQ(league->currentCountryImage->sprite, league->settings->Country(0)->sprite);
    EXPECT_EQ(league->nextCountryImage->sprite, league->settings->Country(1)->sprite);
    EXPECT_EQ(league->currentCountryNameText->text, "Italy");
    EXPECT_EQ(league->nextCountryNameText->text, "Sweden");
    EXPECT_EQ(league->levelNumberText->text, "LEVEL 1");
    const auto& items = league->LevelsLayout->children();
    ASSERT_EQ(items.size(), 9u);
    int big = 0;
    // Adding the comparison counts the items wider than 50. Milestones come every three levels, so
    // nine levels give three wide items.
    for (Transform* item : items)
        big += item->sceneObject().GetComponent<UIRect>()->sizeDelta.x > 50;
    EXPECT_EQ(big, 3);
    // At the start of a country the first item carries the current colour and the ones after it
    // are still inactive.
    EXPECT_EQ(items[0]->sceneObject().GetComponent<Image>()->color, league->settings->currentLevelColor);
    EXPECT_EQ(items[1]->sceneObject().GetComponent<Image>()->color, league->settings->inactiveLevelColor);
    EXPECT_EQ(rec.CountLogs(LogLevel::Error), 0);
}

// Works the picker through its own buttons, so the wiring inside the template is tested along with
// the code behind it.
TEST_F(LeagueAssets, LevelPickerOpensFromItsButtonAndListsTheFortyFiveLevels) {
    Transform* canvas = Shell();
    // The level is loaded before the picker is built, because the picker's label shows the
    // loader's level, here "Level 4".
    FindObjectOfType<LevelSystem>()->LoadLevelAsync(4);
    SceneObject* picker = Build("ui/Debug Level Picker.template.json", canvas);
    ASSERT_NE(picker, nullptr);
    RunFrames(1);
    SceneObject& panel = picker->transform().Find("Panel")->sceneObject();
    EXPECT_FALSE(panel.IsActiveSelf());
    EXPECT_EQ(picker->transform().Find("Level Name")->sceneObject().GetComponent<Text>()->text, "Level 4");
    picker->transform().Find("Open Button")->sceneObject().GetComponent<Button>()->Click();
    EXPECT_TRUE(panel.IsActiveSelf());
    // The list is filled under the loader's parent transform, so that is where the items are
    // looked for.
    Transform* content = panel.GetComponent<CustomLevelLoader>()->parent.Get();
    // The picker also lists the prototype modes; the level buttons come after them.
    const auto levels = content->sceneObject().GetComponentsInChildren<DebuglevelItem>(true);
    // Counting by the DebuglevelItem component leaves out the entries for the prototype modes. The
    // last item being "Level 45" shows that the list ends with the level list.
    ASSERT_EQ(levels.size(), 45u);
    EXPECT_EQ(levels.back()->sceneObject().GetComponentInChildren<Text>()->text, "Level 45");
    panel.transform().Find("Close Button")->sceneObject().GetComponent<Button>()->Click();
    EXPECT_FALSE(panel.IsActiveSelf());
    EXPECT_EQ(rec.CountLogs(LogLevel::Error), 0);
}

} // namespace
