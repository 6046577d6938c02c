// A completed pass scores: each catch by the team-mate the giver sits on adds one Pass record.
#include "game/economy/PassScoreGiver.h"
#include "game/player/support/TestFootballers.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace Vantoro;
using namespace test_footballers;

namespace {

// These checks cover how a completed pass turns into score. A ball and two footballers are set up,
// one of them carrying the giver, and catches are produced both through the catcher's own method
// and by raising its caught event directly. The outcome is read from the static ScoreSystem, as
// records and as a total.
class PassScore : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Paths::SetPersistentDataPath(TempDir());
    }
    void TearDown() override { EngineTest::TearDown(); }
};

TEST_F(PassScore, EachCatchAddsAPassRecordOfAHundredAndFifty) {
    MakeMatch();
    TestBall ball = MakeBall({0, 1, 10});
    TestFootballer mate = MakeFootballer("Mate", {0, 0, 20}, "NPC");
    TestFootballer other = MakeFootballer("Other", {3, 0, 40}, "NPC");
    mate.root->AddComponent<PassScoreGiver>();
    mate.roles->MakeNpc();
    RunFrames(1);
    ball.ball->sceneObject().SetTag("ShotBall");
    mate.catcher->CatchingTheBall(ball.ball);
    other.catcher->OnBallCaught.Invoke(); // a team-mate without a giver scores nothing
    // One record after two catches: the mate's catch was scored, and the event raised on the other
    // footballer added nothing.
    ASSERT_EQ(ScoreSystem::scores.size(), 1u);
    EXPECT_EQ(ScoreSystem::scores[0].type, ScoreType::Pass);
    EXPECT_EQ(ScoreSystem::Score(), 150);
    mate.catcher->OnBallCaught.Invoke();
    EXPECT_EQ(ScoreSystem::Score(), 300) << "the same giver scores every catch";

    // Removal is immediate, so the very next catch event, with no frame in between, must already
    // leave the total at 300.
    DestroyImmediate(mate.root->GetComponent<PassScoreGiver>());
    mate.catcher->OnBallCaught.Invoke();
    EXPECT_EQ(ScoreSystem::Score(), 300) << "a removed giver has withdrawn";
}

} // namespace
