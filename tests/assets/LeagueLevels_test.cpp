// The league's levels as shipped: every level of the level list is a scene that loads cleanly with
// what a match needs, and no two of them are the same layout.
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/match/GameLevelListSettings.h"
#include "game/npc/GoalKeeperStateMachine.h"
#include "game/player/Ball.h"
#include "support/EngineTest.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace engine;
using namespace Vantoro;

namespace {

class LeagueLevels : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameLevelListSettings::ResetInstance();
    }
    void TearDown() override {
        GameLevelListSettings::ResetInstance();
        EngineTest::TearDown();
    }
    /// What a level puts where: every root but the pick-ups, by name and ground place (centimetres).
    static std::string Layout(const Scene& scene) {
        std::vector<std::string> parts;
        for (const SceneObject* o : scene.rootObjects()) {
            const std::string& name = o->name();
            if (name == "Coin" || name == "Gem" || name == "Trophy") continue;
            const Vector3 p = o->transform().position();
            parts.push_back(fmt::format("{}@{},{}", name, std::lround(p.x * 100), std::lround(p.z * 100)));
        }
        std::sort(parts.begin(), parts.end());
        std::string out;
        for (const auto& s : parts)
            out += s + ";";
        return out;
    }
};

TEST_F(LeagueLevels, EveryListedLevelLoadsWithAMatchAndNoTwoShareALayout) {
    GameLevelListSettings* list = GameLevelListSettings::Instance();
    ASSERT_TRUE(list->UseIrregularName());
    const int count = list->LevelCount() - 1; // index 0 is no level
    ASSERT_GE(count, 45);
    std::map<std::string, int> layouts;
    for (int n = 1; n <= count; ++n) {
        SCOPED_TRACE(n);
        const std::string name = list->GetLevelSceneName(n);
        ASSERT_GE(SceneManager::BuildIndexOf(name), 0) << name << " is not in the build's scene list";
        ASSERT_TRUE(SceneManager::LoadFirstScene(name)) << name;
        RunFrames(1);
        EXPECT_EQ(rec.CountLogs(LogLevel::Error), 0) << name;
        EXPECT_NE(World::Get().FindWithTag("Player"), nullptr) << name;
        EXPECT_NE(World::Get().FindWithTag("Goal"), nullptr) << name;
        EXPECT_NE(Ball::Instance(), nullptr) << name;
        EXPECT_NE(GoalKeeper::GoalKeeperStateMachine::Instance(), nullptr) << name;
        const Scene* scene = SceneManager::GetActiveScene();
        ASSERT_NE(scene, nullptr);
        const auto [at, fresh] = layouts.emplace(Layout(*scene), n);
        EXPECT_TRUE(fresh) << name << " has the layout of level " << at->second;
    }
}

} // namespace
