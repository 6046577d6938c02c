// The level map of the main menu: one item per level of the country, milestones big, tinted finished,
// current or coming; the country names beside the flags.
#include "tests/game/match/LeagueTest.h"

#include "engine/ui/UIRect.h"

using namespace engine;
using namespace Vantoro;
using LeagueTesting::LeagueFiles;
using LeagueTesting::LeagueTest;

namespace {

using LevelMap = LeagueTest;

const Color kFinished{0, 1, 0, 1};
const Color kCurrent{1, 1, 0, 1};
const Color kComing{0.5f, 0.5f, 0.5f, 1};

/// "s"/"b" per item (small or big), then "F", "C" or "-" per item for its tint.
std::pair<std::string, std::string> Items() {
    std::string sizes, tints;
    Transform* layout = LeagueTest::League()->LevelsLayout.Get();
    for (Transform* item : layout->children()) {
        sizes += item->sceneObject().GetComponent<UIRect>()->sizeDelta.x > 50 ? 'b' : 's';
        const Color c = item->sceneObject().GetComponent<Image>()->color;
        tints += c == kFinished ? 'F' : c == kCurrent ? 'C' : c == kComing ? '-' : '?';
    }
    return {sizes, tints};
}

TEST_F(LevelMap, ItemsShowMilestonesAndThePlaceInTheCountry) {
    struct Case {
        const char* what;
        int milestone, perCountry;
        int country, level;
        const char* sizes;
        const char* tints;
    };
    const Case cases[] = {
        {"first level", 3, 9, 0, 0, "ssbssbssb", "C--------"},
        {"after two wins", 3, 9, 1, 2, "ssbssbssb", "FFC------"},
        {"last level of a country", 3, 9, 2, 8, "ssbssbssb", "FFFFFFFFC"},
        {"milestone every fourth", 4, 9, 0, 4, "sssbsssbs", "FFFFC----"},
        {"no milestones", 0, 5, 0, 1, "sssss", "FC---"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LeagueFiles files;
        files.milestone = c.milestone;
        files.perCountry = c.perCountry;
        FreshRun(files);
        SavePlace(c.country, c.level);
        ASSERT_NE(StartScene(), nullptr);
        const auto [sizes, tints] = Items();
        EXPECT_EQ(sizes, c.sizes);
        EXPECT_EQ(tints, c.tints);
        // The milestone's own picture keeps its colour; the item's image carries the tint.
        for (Transform* item : League()->LevelsLayout->children()) {
            if (item->childCount()) {
                EXPECT_EQ(item->GetChild(0)->sceneObject().GetComponent<Image>()->color, Color::white());
            }
        }
    }
}

TEST_F(LevelMap, EndlessPassTintsItsOwnPlaceAndNamesItsCountries) {
    SavePlace(6, 5);
    CommonUI::SaveSystem::Save("InfiniteLeague",
                               InfiniteLeagueSaveData{2, 0, {3, 3, 3, 3, 3, 3, 3, 3, 3}, 0});
    ASSERT_NE(StartScene(), nullptr);
    EXPECT_EQ(Items().second, "FFFFFC---");
    auto* name = League()->currentCountryNameText.Get();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text, "Country 2");
}

} // namespace
