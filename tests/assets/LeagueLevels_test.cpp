// The league's levels as shipped: every level of the level list is a scene that loads cleanly with
// what a match needs, and no two of them are the same layout.
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/match/GameLevelListSettings.h"
#include "game/npc/GoalKeeperStateMachine.h"
#include "game/player/Ball.h"
#include "game/player/SoccerGate.h"
#include "game/player/SteeredBallGate.h"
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

TEST_F(LeagueLevels, AFastSteeredBallScoresWhereverItsStepsFallAcrossTheGoalLine) {
    // The steered ball comes in at up to 0.75 m a physics step; a goal-line slice thinner than that
    // (with the ball) lets it through the net now and then, by where its steps happen to fall.
    GameLevelListSettings* list = GameLevelListSettings::Instance();
    int steered = 0;
    for (int n = 1; n < list->LevelCount(); ++n) {
        const std::string name = list->GetLevelSceneName(n);
        for (const float phase : {0.0f, 0.15f, 0.3f, 0.45f, 0.6f}) {
            SCOPED_TRACE(fmt::format("{} phase {}", name, phase));
            ASSERT_TRUE(SceneManager::LoadFirstScene(name));
            RunFrames(1);
            if (engine::FindObjectsOfType<SteeredBallGate>(true).empty()) break;
            if (phase == 0) ++steered;
            SoccerGate* gate = nullptr;
            for (SoccerGate* g : engine::FindObjectsOfType<SoccerGate>(true))
                gate = g;
            ASSERT_NE(gate, nullptr);
            const float goalZ = World::Get().FindWithTag("Goal")->transform().position().z;
            auto* ball = SceneObject::Create("Steered ball");
            ball->SetTag("ShotBall");
            ball->AddComponent<Rigidbody>()->isKinematic = true;
            ball->AddComponent<SphereCollider>()->radius = 0.11f;
            // Near the post, at the flight's height; each frame is one physics step.
            for (float z = goalZ - 3 + phase; z < goalZ + 1.5f && !gate->IsPlayerGoaled(); z += 0.75f) {
                ball->transform().SetPosition({-2.5f, 1.0f, z});
                RunFrames(1, 0.02);
            }
            EXPECT_TRUE(gate->IsPlayerGoaled());
        }
    }
    EXPECT_GE(steered, 8);
}

} // namespace
