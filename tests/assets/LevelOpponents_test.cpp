// The opponents the level scenes place: a keeper wired to his goal in every level, one to three
// defenders from the third level on, all harder level by level, and no defender whose look-out
// already holds a team-mate's catching spot (the carried ball would never enter it, so he would
// never wake).
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneManager.h"
#include "game/npc/EnemyAI.h"
#include "game/npc/GoalKeeperStateMachine.h"
#include "game/npc/NpcBallCatcher.h"
#include "support/EngineTest.h"

#include <string>

using namespace engine;
using namespace Vantoro;

namespace {

class LevelOpponents : public testing_support::EngineTest {};

TEST_F(LevelOpponents, EveryFirstCountryLevelHasItsKeeperAndClimbingDefenders) {
    float skill = -1, tendSpeed = 0, defenderSpeed = 0;
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        TearDown();
        SetUp();
        ASSERT_TRUE(SceneManager::LoadFirstScene("Level " + std::to_string(n)));
        RunFrames(2);
        auto keepers = FindObjectsOfType<GoalKeeper::GoalKeeperStateMachine>();
        ASSERT_EQ(keepers.size(), 1u);
        auto* keeper = keepers[0];
        EXPECT_TRUE(keeper->goal);
        EXPECT_TRUE(keeper->Animator && keeper->rightHand && keeper->Movement && keeper->Ball);
        EXPECT_NEAR(keeper->Position().z, keeper->goal->transform().position().z - 1, 0.01f);
        EXPECT_GE(keeper->Skill, skill);
        EXPECT_GT(keeper->TendGoalSpeed, tendSpeed);
        skill = keeper->Skill;
        tendSpeed = keeper->TendGoalSpeed;

        auto chases = FindObjectsOfType<EnemyAI>(true);
        if (n < 3) {
            EXPECT_TRUE(chases.empty());
            continue;
        }
        EXPECT_GE(chases.size(), 1u);
        EXPECT_LE(chases.size(), 3u);
        for (EnemyAI* chase : chases) {
            EXPECT_GE(chase->speed, defenderSpeed);
            Transform* lookout = chase->transform().Find("Look-out");
            ASSERT_TRUE(lookout);
            auto* box = lookout->GetComponent<BoxCollider>();
            ASSERT_TRUE(box);
            for (NpcBallCatcher* mate : FindObjectsOfType<NpcBallCatcher>(true)) {
                const Vector3 local =
                    lookout->InverseTransformPoint(mate->transform().position()) - box->center;
                const bool inside =
                    std::fabs(local.x) < box->size.x / 2 && std::fabs(local.z) < box->size.z / 2;
                EXPECT_FALSE(inside) << chase->sceneObject().name() << " already sees "
                                     << mate->sceneObject().name();
            }
        }
        for (EnemyAI* chase : chases)
            defenderSpeed = std::max(defenderSpeed, chase->speed);
    }
}

} // namespace
