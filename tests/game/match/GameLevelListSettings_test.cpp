// Level numbers to scene names.
#include "game/match/GameLevelListSettings.h"
#include "support/EngineTest.h"

using namespace Vantoro;

namespace {

class LevelNames : public testing_support::EngineTest {
protected:
    // The settings live behind a static Instance(), so a field written by one test would still be
    // set in the next; dropping the instance here keeps the tests independent.
    void TearDown() override {
        GameLevelListSettings::ResetInstance();
        EngineTest::TearDown();
    }
};

TEST_F(LevelNames, GeneratedNamesArePaddedToThreeDigits) {
    GameLevelListSettings* s = GameLevelListSettings::Instance();
    s->useIrregularName = false;
    s->sceneNameBase = "Level ";
    // Three digits is a minimum width, so 1000 keeps its four digits. A negative number is named
    // as 0, which is why -3 gives "Level 000".
    const std::pair<int, const char*> cases[] = {
        {1, "Level 001"}, {7, "Level 007"}, {42, "Level 042"}, {1000, "Level 1000"}, {-3, "Level 000"}};
    for (auto [n, name] : cases)
        EXPECT_EQ(s->GetLevelSceneName(n), name) << n;
}

TEST_F(LevelNames, ExplicitNamesComeFromTheListAndStopAtItsEnd) {
    GameLevelListSettings* s = GameLevelListSettings::Instance();
    s->useIrregularName = true;
    s->levelNames = {"unused", "Meadow", "Harbour"};
    EXPECT_EQ(s->GetLevelSceneName(2), "Harbour");
    // A negative number falls back to entry 0, while 3, one past the last index of three entries,
    // throws.
    EXPECT_EQ(s->GetLevelSceneName(-1), "unused");
    EXPECT_EQ(s->LevelCount(), 3);
    EXPECT_THROW(s->GetLevelSceneName(3), std::out_of_range);
}

TEST_F(LevelNames, MissingResourceGivesEmptySettings) {
    // The temporary folder holds no settings file. With an empty base name, level 5 is just its
    // padded number.
    engine::Paths::SetAssetRoot(TempDir());
    GameLevelListSettings* s = GameLevelListSettings::Instance();
    EXPECT_EQ(s->LevelCount(), 0);
    EXPECT_FALSE(s->UseCoreScene());
    EXPECT_EQ(s->GetLevelSceneName(5), "005");
}

} // namespace
