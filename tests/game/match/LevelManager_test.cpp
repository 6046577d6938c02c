// The single-scene level switcher: the surviving index picks the level object, the next level wraps after
// the last one, and a random pick keeps exactly one level.
#include "engine/core/Random.h"
#include "game/match/LevelManager.h"
#include "support/EngineTest.h"

#include <filesystem>
#include <fstream>
#include <set>

using namespace engine;
using namespace Vantoro;

namespace {

// Loads one of two scenes that differ only in loadRandom, lets the LevelManager start, and reads
// the outcome as a three-character string with one character per level object. The
// DontDestroyLevelManager in the scene carries LevelIndex over a reload, so switching levels means
// changing that index and loading the scene again. Frames have to run after a load before the
// world is read, since the switcher does its work when it starts.
class LevelSwitcher : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const std::string dir = TempDir();
        std::filesystem::create_directories(dir + "/scenes");
        // The index holder comes after the switcher, so right after a reload the scene's own new copy
        // still exists when the switcher starts.
        for (bool random : {false, true})
            std::ofstream(dir + "/scenes/" + (random ? "Random" : "Ordered") + " Levels.scene.json")
                << R"({"objects": [
                {"name": "Levels", "components": [{"type": "Vantoro::LevelManager", "loadRandom": )"
                << (random ? "true" : "false") << R"(,
                    "levels": [{"ref": 3}, {"ref": 4}, {"ref": 5}]}],
                 "children": [{"id": 3, "name": "Meadow", "active": false},
                              {"id": 4, "name": "Harbour", "active": false},
                              {"id": 5, "name": "Quarry", "active": false}]},
                {"name": "Level Keeper", "components": [{"type": "Vantoro::DontDestroyLevelManager", "LevelIndex": 0},
                                                        {"type": "Vantoro::DontDestroy"}]}]})";
        Paths::SetAssetRoot(dir);
    }
    /// The level objects still in the world, and which of them show.
    static std::string Levels() {
        std::string out;
        for (const char* name : {"Meadow", "Harbour", "Quarry"}) {
            SceneObject* o = nullptr;
            // The level objects are authored inactive and a '-' has to be reported for them, so
            // the walk must include inactive objects, which the last argument asks for.
            World::Get().ForEachObject(
                [&](SceneObject& x) {
                    if (x.name() == name) o = &x;
                    return !o;
                },
                true);
            // '+' is active, '-' is present but inactive, and '.' means that no object of that
            // name is left in the world.
            out += o ? (o->IsActiveSelf() ? "+" : "-") : ".";
        }
        return out;
    }
    static LevelManager* Switcher() { return FindObjectOfType<LevelManager>(); }
};

TEST_F(LevelSwitcher, NextLevelWalksEveryLevelObjectAndWraps) {
    ASSERT_TRUE(SceneManager::LoadFirstScene("Ordered Levels"));
    RunFrames(1);
    // The first entry is taken before any switch, so three switches give four entries: index 0, 1,
    // 2 and then 0 again.
    std::vector<std::string> shown{Levels()};
    for (int i = 0; i < 3; ++i) {
        Switcher()->LoadNextLevel();
        RunFrames(2);
        shown.push_back(Levels());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"+--", "-+-", "--+", "+--"}));
    // The scene file has a Level Keeper of its own, so a reload brings in a second holder; after
    // three switches just one may remain.
    EXPECT_EQ(FindObjectsOfType<DontDestroyLevelManager>().size(), 1u);
    // A plain reload must keep the index: had it advanced as well, the result would be "-+-".
    Switcher()->ReloadScene();
    RunFrames(2);
    EXPECT_EQ(Levels(), "+--");
}

TEST_F(LevelSwitcher, BadIndexShowsTheFirstLevel) {
    ASSERT_TRUE(SceneManager::LoadFirstScene("Ordered Levels"));
    RunFrames(1);
    // Three levels allow indices 0 to 2. The 7 is put on the surviving holder, so the reloaded
    // switcher is the one that meets it.
    FindObjectOfType<DontDestroyLevelManager>()->LevelIndex = 7;
    Switcher()->ReloadScene();
    RunFrames(2);
    EXPECT_EQ(Levels(), "+--");
    EXPECT_TRUE(rec.Logged("level index 7 is outside the 3 levels"));
}

TEST_F(LevelSwitcher, RandomPickKeepsOneLevelAndReachesEach) {
    std::set<std::string> picks;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        // Seeding comes before the load because the pick is made while the scene starts; fixed
        // seeds keep the outcome repeatable.
        Random::InitState(seed);
        ASSERT_TRUE(SceneManager::LoadFirstScene("Random Levels"));
        RunFrames(2);
        const std::string levels = Levels();
        // One '+' and no '-' leave two '.', as in ".+.", so the levels not picked are removed
        // rather than hidden.
        EXPECT_EQ(std::count(levels.begin(), levels.end(), '+'), 1) << levels;
        EXPECT_EQ(std::count(levels.begin(), levels.end(), '-'), 0) << levels;
        picks.insert(levels);
    }
    EXPECT_EQ(picks.size(), 3u);
}

} // namespace
