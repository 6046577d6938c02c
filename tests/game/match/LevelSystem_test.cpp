// Loading a level: its timing, the merge into the core scene, a second level replacing the first,
// and a scene that does not exist.
#include "game/match/LevelSystem.h"
#include "support/EngineTest.h"

#include <filesystem>
#include <fstream>

using namespace engine;
using namespace Vantoro;

namespace {

// Writes a start scene, two level scenes and a stadium, then lets a LevelSystem load levels while
// the tests advance time with RunSeconds. A static listener counts the SceneLoadedAsync
// announcements, and the tests compare that count with the loading panel, the number of loaded
// scenes and the level objects present. MakeLoader comes before LoadLevelAsync, because it fills
// the level list settings and creates the loader and its panel.
class LevelLoading : public testing_support::EngineTest {
protected:
    LevelSystem* loader = nullptr;
    int announced = 0;
    // The event is given a static function, so the count reaches the running fixture through
    // `current`, which SetUp sets before it adds the listener.
    static void Count() { ++current->announced; }
    static inline LevelLoading* current = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        current = this;
        std::string dir = TempDir();
        std::filesystem::create_directories(dir + "/scenes");
        std::filesystem::create_directories(dir + "/resources");
        auto scene = [&](const std::string& name, const std::string& object) {
            std::ofstream(dir + "/scenes/" + name + ".scene.json")
                << R"({"objects": [{"name": ")" + object + R"("}]})";
        };
        scene("Start", "Shell");
        scene("Level 001", "Cones of level 1");
        scene("Level 002", "Cones of level 2");
        scene("Stadium", "Stands");
        Paths::SetAssetRoot(dir);
        // The settings instance is static and MakeLoader changes it in place, so without a reset
        // one test's core scene choice would carry over into the next.
        GameLevelListSettings::ResetInstance();
        ASSERT_TRUE(SceneManager::LoadFirstScene("Start"));
        LevelSystem::SceneLoadedAsync.Add(&LevelLoading::Count);
    }
    void TearDown() override {
        // Takes off the same function that SetUp added; left on, it would count through `current`
        // after this fixture is gone.
        LevelSystem::SceneLoadedAsync.Remove(&LevelLoading::Count);
        GameLevelListSettings::ResetInstance();
        EngineTest::TearDown();
    }
    void MakeLoader(bool core) {
        GameLevelListSettings* s = GameLevelListSettings::Instance();
        // The base and a number padded to three digits form the scene name, so level 1 is "Level
        // 001".
        s->sceneNameBase = "Level ";
        s->levelCount = 9;
        s->useCoreScene = core;
        s->coreSceneName = core ? "Stadium" : "";
        auto* o = SceneObject::Create("Level System");
        loader = o->AddComponent<LevelSystem>();
        auto* panel = SceneObject::Create("Loading");
        panel->SetActive(false);
        loader->useLoadingPanel = true;
        loader->loadingPanel = panel;
    }
};

TEST_F(LevelLoading, WithoutCoreSceneTakesAPauseTheLoadAndOneSecond) {
    MakeLoader(false);
    loader->LoadLevelAsync(1);
    EXPECT_TRUE(loader->loadingPanel->IsActiveSelf());
    // Checks at 1.25 and 1.40 seconds bracket the announcement, so one that comes too early fails
    // as well as one that comes too late.
    RunSeconds(1.25);
    EXPECT_EQ(announced, 0);
    RunSeconds(0.15);
    EXPECT_EQ(announced, 1);
    EXPECT_FALSE(loader->loadingPanel->IsActiveSelf());
    // The start scene and the level scene; without a core scene the level stays in a scene of its
    // own.
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_NE(World::Get().Find("Cones of level 1"), nullptr);
    EXPECT_EQ(rec.TraceOf("SceneLoadedAsync").size(), 1u);
}

TEST_F(LevelLoading, CoreSceneHoldsTheLevelAndASecondLevelReplacesTheFirst) {
    MakeLoader(true);
    loader->LoadLevelAsync(1);
    RunSeconds(2.0);
    ASSERT_EQ(announced, 1);
    // The start scene and the stadium. The level's objects have moved into the stadium, so its own
    // scene no longer counts; a third scene would mean that it was left loaded.
    ASSERT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Stadium");
    SceneObject* cones = World::Get().Find("Cones of level 1");
    ASSERT_NE(cones, nullptr);
    EXPECT_EQ(cones->scene()->name(), "Stadium");
    loader->LoadLevelAsync(2);
    RunSeconds(2.0);
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(World::Get().Find("Cones of level 1"), nullptr);
    EXPECT_NE(World::Get().Find("Cones of level 2"), nullptr);
}

TEST_F(LevelLoading, MissingSceneTakesThePanelDownAndAnnouncesNothing) {
    MakeLoader(false);
    // Level 7 is within the levelCount of 9 but has no scene file, so the failure comes from the
    // load itself and not from the number.
    loader->LoadLevelAsync(7);
    RunSeconds(2.0);
    EXPECT_EQ(announced, 0);
    EXPECT_FALSE(loader->loadingPanel->IsActiveSelf());
    EXPECT_TRUE(rec.Logged("Level 007"));
}

} // namespace
