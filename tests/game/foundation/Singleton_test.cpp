// The single-instance component base: find or create on demand, a later duplicate removes itself at
// creation, a destroyed instance counts as absent — also across scene reloads.
#include "engine/core/Paths.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "game/foundation/Singleton.h"
#include "support/EngineTest.h"

#include <filesystem>
#include <fstream>

using namespace engine;

namespace singleton_test {

/// A singleton that notes its hooks, as the skin manager would be written.
class Keeper : public CommonUI::Singleton<Keeper> {
public:
    // Tells the two Keepers of the scene file apart; one created from code keeps 0.
    int generation = 0;
    bool survivesLoads = false;
    int enables = 0;

    // The base hook runs first because it decides whether this component is a duplicate and marks
    // it as being destroyed. The early return then keeps a duplicate from carrying its object over
    // into later scenes.
    void OnCreate() override {
        Singleton::OnCreate();
        if (IsDestroying()) return;
        if (survivesLoads) DontDestroyOnLoad(&sceneObject());
    }
    void OnEnable() override { ++enables; }
};

} // namespace singleton_test

// Makes the two fields settable from scene files under the type name written there. The enables
// counter is left out because it is counted at run time.
ENGINE_REFLECT(singleton_test::Keeper) {
    type.Field("generation", &singleton_test::Keeper::generation);
    type.Field("survivesLoads", &singleton_test::Keeper::survivesLoads);
}

namespace {
using singleton_test::Keeper;

class SingletonTest : public testing_support::EngineTest {
protected:
    /// An asset folder with one scene "Keepers" holding two Keepers (generations 1 and 2).
    void UseKeepersScene(bool survivesLoads) {
        std::string root = TempDir();
        std::filesystem::create_directories(root + "/scenes");
        // The stream is a temporary, so the file is closed and flushed at the end of this
        // statement, before the index is reloaded.
        std::ofstream(root + "/scenes/index.json") << R"({ "scenes": ["Keepers"] })";
        // Spliced in without quotes so that the scene file holds a JSON boolean.
        std::string flag = survivesLoads ? "true" : "false";
        std::ofstream(root + "/scenes/Keepers.scene.json") << R"({ "objects": [
                 { "name": "First", "components": [ { "type": "singleton_test::Keeper", "generation": 1,
                   "survivesLoads": )" << flag << R"( } ] },
                 { "name": "Second", "components": [ { "type": "singleton_test::Keeper", "generation": 2,
                   "survivesLoads": )" << flag << R"( } ] } ] })";
        // The root has to change first, because the reload is meant to pick up the index just
        // written there.
        Paths::SetAssetRoot(root);
        SceneManager::ReloadBuildIndex();
    }
};

TEST_F(SingletonTest, InstanceInASceneWithoutOneCreatesAnObjectNamedAfterTheClass) {
    Keeper* k = Keeper::Instance();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->sceneObject().name(), "Keeper");
    EXPECT_EQ(FindObjectsOfType<Keeper>().size(), 1u);
    EXPECT_EQ(Keeper::Instance(), k) << "the next read returns the same one";
    EXPECT_EQ(k->enables, 1);
}

TEST_F(SingletonTest, FirstCreatedIsTheInstanceAndALaterDuplicateRemovesItself) {
    Keeper* first = SceneObject::Create("First")->AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance(), first);
    SceneObject* other = SceneObject::Create("Other");
    // The pointer can be read until the frame ends, because removal is deferred. After RunFrames
    // the test asks the object for its component instead of touching this pointer.
    Keeper* duplicate = other->AddComponent<Keeper>();
    EXPECT_TRUE(duplicate->IsDestroying()) << "removed at creation";
    EXPECT_EQ(duplicate->enables, 0) << "it hears nothing after creation";
    EXPECT_EQ(FindObjectsOfType<Keeper>().size(), 1u);
    EXPECT_EQ(Keeper::Instance(), first);
    RunFrames(1);
    EXPECT_EQ(other->GetComponent<Keeper>(), nullptr);
    EXPECT_FALSE(other->IsDestroying()) << "only the component goes, not its object";
    EXPECT_EQ(Keeper::Instance(), first);
}

TEST_F(SingletonTest, DestroyedInstanceCountsAsAbsent) {
    Keeper* old = Keeper::Instance();
    // Destroys the whole object, not just the component, and takes effect at the end of the frame.
    // The old address is therefore still occupied, and comparing it with the fresh one is
    // meaningful.
    Destroy(&old->sceneObject());
    // Still in memory until the end of the frame, but already gone for Instance.
    Keeper* fresh = Keeper::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    RunFrames(1);
    EXPECT_EQ(Keeper::Instance(), fresh);
    EXPECT_EQ(FindObjectsOfType<Keeper>().size(), 1u);
}

TEST_F(SingletonTest, NextCreatedTakesOverFromADestroyedInstance) {
    Keeper* old = Keeper::Instance();
    SceneObject* waiting = SceneObject::Create("Waiting");
    waiting->SetActive(false); // its Keeper is created on activation
    waiting->AddComponent<Keeper>();
    // Removes the object at once, so no instance exists when the waiting one is activated. Reading
    // Instance between these two lines would create a third Keeper, and the waiting one would then
    // be the duplicate.
    World::Get().RemoveNow(&old->sceneObject());
    waiting->SetActive(true);
    Keeper* heir = waiting->GetComponent<Keeper>();
    ASSERT_NE(heir, nullptr);
    EXPECT_FALSE(heir->IsDestroying());
    EXPECT_EQ(Keeper::Instance(), heir);
}

TEST_F(SingletonTest, SceneReloadKeepsExactlyOneInstance) {
    struct Case {
        const char* name;
        bool survivesLoads;
    };
    for (const Case& c :
         {Case{"instance dies with its scene", false}, Case{"instance survives scene loads", true}}) {
        SCOPED_TRACE(c.name);
        // Each case gets a new context, so a Keeper left by the previous case cannot be counted or
        // taken as the instance.
        NewContext();
        UseKeepersScene(c.survivesLoads);
        ASSERT_TRUE(SceneManager::LoadFirstScene("Keepers"));
        RunFrames(1);
        // Held as a Ref because the first case destroys the object; the Ref then tests false,
        // where a raw pointer would dangle.
        Ref<Keeper> first = Keeper::Instance();
        ASSERT_TRUE(first);
        EXPECT_EQ(first->generation, 1);
        EXPECT_EQ(FindObjectsOfType<Keeper>().size(), 1u) << "the second one removed itself";

        // If the instance survives, both reloaded Keepers meet it and go. If it does not, the
        // reloaded First becomes the instance and Second goes. Either way one Keeper with
        // generation 1 is left, so the identity checks below tell the cases apart.
        SceneManager::LoadScene("Keepers");
        RunFrames(1);
        EXPECT_EQ(FindObjectsOfType<Keeper>().size(), 1u)
            << "both reloaded ones, or the second, removed themselves";
        Keeper* now = Keeper::Instance();
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->generation, 1);
        if (c.survivesLoads) {
            EXPECT_EQ(now, first.Get());
        } else {
            EXPECT_FALSE(first) << "the old instance went with its scene";
            EXPECT_EQ(now->sceneObject().scene(), SceneManager::GetSceneByName("Keepers"));
        }
    }
}

} // namespace
