// The level score: records, total, announcements in order, the reset that keeps subscribers.
#include "game/economy/ScoreSystem.h"
#include "game/match/GameManager.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

using namespace Vantoro;
using testing::ElementsAre;

namespace {

// The fixture subscribes to the static score event and keeps the announced amounts in order, while
// the tests add records directly or raise a goal on a GameManager that a GoalScoreGiver listens
// to. Total, record list and announcements are then compared, so an amount that is counted but not
// announced, or announced out of turn, shows up.
class Score : public testing_support::EngineTest {
protected:
    std::vector<int> announced;
    static void Record(int amount) { current->announced.push_back(amount); }
    // The event is given a plain static function, which has no object of its own, so this pointer
    // leads it to the running fixture. It must be set before the subscription.
    static inline Score* current = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        current = this;
        ScoreSystem::scoreChanged.Add(&Score::Record);
    }
    void TearDown() override {
        // The static pointer is not cleared when the fixture ends, so the subscription has to go
        // before the fixture does.
        ScoreSystem::scoreChanged.Remove(&Score::Record);
        EngineTest::TearDown();
    }
};

TEST_F(Score, TwoPassesThreeCoinsAndAGoal) {
    auto* shell = engine::SceneObject::Create("Game Manager");
    auto* gm = shell->AddComponent<GameManager>();
    engine::SceneObject::Create("Goal Score")->AddComponent<GoalScoreGiver>();
    RunFrames(1);
    for (ScoreType t : {ScoreType::Pass, ScoreType::Coin, ScoreType::Pass, ScoreType::Coin, ScoreType::Coin})
        ScoreSystem::AddScore(ScoreData(t));
    // The goal is not added by hand: the giver turns it into the sixth record. The total is 2 ×
    // 150 + 3 × 50 + 500 = 950.
    gm->PlayerGoaled();
    EXPECT_EQ(ScoreSystem::Score(), 950);
    EXPECT_EQ(ScoreSystem::scores.size(), 6u);
    EXPECT_THAT(announced, ElementsAre(150, 50, 150, 50, 50, 500));
}

TEST_F(Score, AmountsAndReset) {
    const std::pair<ScoreType, int> table[] = {{ScoreType::Pass, 150},     {ScoreType::Goal, 500},
                                               {ScoreType::Obstacle, 100}, {ScoreType::Dodge, 100},
                                               {ScoreType::Coin, 50},      {static_cast<ScoreType>(5), 0}};
    for (auto [t, amount] : table)
        EXPECT_EQ(ScoreData::GetScoreAmount(t), amount);
    ScoreSystem::AddScore(ScoreData(ScoreType::Goal));
    ScoreSystem::ResetScore();
    EXPECT_EQ(ScoreSystem::Score(), 0);
    EXPECT_TRUE(ScoreSystem::scores.empty());
    ScoreSystem::AddScore(ScoreData(ScoreType::Coin));
    // Each announcement carries the amount of the new record, not the running total, and the reset
    // itself announces nothing.
    EXPECT_THAT(announced, ElementsAre(500, 50)) << "subscribers stay after a reset";
}

TEST_F(Score, AGiverDestroyedBeforeTheGoalDoesNotScore) {
    auto* gm = engine::SceneObject::Create("Game Manager")->AddComponent<GameManager>();
    auto* giver = engine::SceneObject::Create("Goal Score")->AddComponent<GoalScoreGiver>();
    RunFrames(1);
    // The frame that follows lets the destruction finish before the goal is raised.
    engine::Destroy(&giver->sceneObject());
    RunFrames(1);
    gm->PlayerGoaled();
    EXPECT_EQ(ScoreSystem::Score(), 0);
}

} // namespace
