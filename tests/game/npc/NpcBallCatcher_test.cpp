// The team-mate: waiting turned to the passer, the sideways run to where the pass crosses his line,
// the catch that makes him the carrier, and the ball leaving the play zone.
#include "engine/core/Time.h"
#include "game/player/support/TestFootballers.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace Vantoro;
using namespace test_footballers;
using S = PlayerAnimationState;
using testing::ElementsAre;

namespace {

// Puts one team-mate at z 20 behind a shot ball at z 10 and records each state he reports together
// with his yaw at that moment. The tests either hand the ball to the catcher directly through
// BallDetected and CatchingTheBall or lay it in reach of his sensors, then run frames and compare
// position, yaw and the recorded states.
class TeamMate : public testing_support::EngineTest {
protected:
    GameManager* gm = nullptr;
    TestFootballer mate;
    TestBall ball;
    // The yaw is stored at the time of the report because he can turn again within the same call,
    // and a later Yaw() would show just the last turn.
    struct Heard {
        S state;
        int yaw;
    };
    std::vector<Heard> heard;

    void SetUp() override {
        EngineTest::SetUp();
        Paths::SetPersistentDataPath(TempDir());
        gm = MakeMatch();
        mate = MakeFootballer("Mate", {0, 0, 20}, "NPC");
        ball = MakeBall({0, 1, 10});
        ball.physics->shootForce = {0, 8, 20};
        // The tag tells a caught ball from a missed one: it stays ShotBall until the catch changes
        // it to Ball.
        ball.ball->sceneObject().SetTag("ShotBall");
        RunFrames(1);
        // The listener goes on before MakeNpc, so the state he reports on taking his role is
        // already recorded.
        mate.catcher->OnStateChange.AddListener(this, std::function<void(S)>([this](S s) {
                                                    heard.push_back({s, Yaw()});
                                                }));
        mate.roles->MakeNpc();
        RunFrames(1);
    }
    // Rounding before the remainder makes 359.7 come out as 0 and not as 360.
    int Yaw() const { return static_cast<int>(std::lround(mate.root->transform().eulerAngles().y)) % 360; }
    /// A pass whose line crosses the team-mate's line (z 20) at x.
    void PassCrossingAt(float x) {
        // The launch velocity set in SetUp has no sideways part, so the ball crosses z 20 at the x
        // it is placed at.
        ball.ball->SetPosition({x, 1, 10});
        mate.catcher->BallDetected(ball.ball);
    }
    // Runs of the same state collapse into one entry, so Running, Running, Idle gives Running,
    // Idle, while a state that comes back later is listed again.
    std::vector<S> States() const {
        std::vector<S> out;
        for (const auto& h : heard)
            if (out.empty() || out.back() != h.state) out.push_back(h.state);
        return out;
    }
    bool CatchReady() const { return mate.catchTrigger->sceneObject().IsActiveSelf(); }
};

TEST_F(TeamMate, EnabledHeWaitsTurnedToThePasserWithHisSensorsOn) {
    // Exactly one report is expected: taking the role must not announce the waiting state twice.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].state, S::WaitingForBall);
    EXPECT_EQ(Yaw(), 180);
    EXPECT_TRUE(mate.detector->sceneObject().IsActiveSelf());
    EXPECT_TRUE(CatchReady());
}

TEST_F(TeamMate, WithinHalfAUnitHeDoesNotRunAndTurnsBackAtOnce) {
    struct Case {
        float crossing;
        // Yaw 270 looks along negative x and 90 along positive x. With the crossing straight in
        // front there is no side to face, and 0 is expected, not the waiting yaw of 180.
        int facingFirst;
    } cases[] = {{-0.5f, 270}, {0.5f, 90}, {0.0f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.crossing);
        // Each case gets a fresh scene by ending the current one and building it again; the
        // framework's own TearDown then ends the last.
        TearDown();
        SetUp();
        // The list belongs to the fixture and survives the rebuilt scene, so this drops the
        // previous case's entries as well as the waiting state that SetUp has just recorded.
        heard.clear();
        PassCrossingAt(c.crossing);
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard[0].state, S::Idle);
        EXPECT_EQ(heard[0].yaw, c.facingFirst) << "faced along x towards the crossing first";
        // No frame has run since the detection, so both turns, towards the crossing and back to
        // the passer, happen inside BallDetected.
        EXPECT_EQ(Yaw(), 180);
        EXPECT_TRUE(CatchReady());
        RunFrames(10);
        EXPECT_EQ(mate.root->transform().position(), Vector3(0, 0, 20));
        EXPECT_THAT(States(), ElementsAre(S::Idle));
    }
}

TEST_F(TeamMate, HeRunsSidewaysToTheCrossingWithoutCatchingThenTurnsBack) {
    struct Case {
        float crossing;
        int runningYaw;
    } cases[] = {{-3, 270}, {3, 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.crossing);
        TearDown();
        SetUp();
        heard.clear();
        PassCrossingAt(c.crossing);
        EXPECT_EQ(Yaw(), c.runningYaw);
        EXPECT_FALSE(CatchReady()) << "no catch while running";
        // He covers a third of a unit in a frame, so 3 units take about nine frames and the rest
        // show that he stays stopped.
        RunFrames(30);
        const Vector3 p = mate.root->transform().position();
        // At 20 units a second this is about 0.33, which lets him stop up to 0.83 from the
        // crossing.
        const float step = mate.catcher->runningSpeed / 60.0f;
        // He stops once the gap measured before his previous step was within 0.5: one step past that.
        EXPECT_LE(std::fabs(p.x - c.crossing), 0.5f + step);
        EXPECT_EQ(p.z, 20.0f);
        EXPECT_EQ(Yaw(), 180);
        EXPECT_TRUE(CatchReady());
        EXPECT_THAT(States(), ElementsAre(S::Running, S::Idle));
    }
}

TEST_F(TeamMate, ALongFrameThatCarriesHimPastTheCrossingStillStopsHim) {
    RunFrames(1, 0.1); // 2 units a frame: more than the whole catching window
    PassCrossingAt(-3);
    // Without a stop, six frames of 2 units would take him about 12 units away; the next six must
    // then leave x exactly as it was.
    RunFrames(6, 0.1);
    const float x = mate.root->transform().position().x;
    RunFrames(6, 0.1);
    EXPECT_EQ(mate.root->transform().position().x, x) << "he has stopped";
    EXPECT_GT(x, -3 - 2 * 2.0f - 0.01f) << "no more than his two steps of lag past it";
    EXPECT_EQ(Yaw(), 180);
}

TEST_F(TeamMate, LaterDetectionsAreIgnored) {
    PassCrossingAt(-3);
    // Three frames carry him about one unit, so the second detection arrives in the middle of the
    // run.
    RunFrames(3);
    PassCrossingAt(3);
    RunFrames(30);
    // Stopping as early as the run test allows leaves him at -3 + 0.83 = -2.17, still below this
    // limit.
    EXPECT_LT(mate.root->transform().position().x, -2.0f) << "the second detection changed nothing";

    mate.catcher->CatchingTheBall(ball.ball);
    // The carrier is set to yaw 0 because a turn to the passer or to either side would give 180,
    // 90 or 270 and so show up.
    mate.root->transform().SetEulerAngles({0, 0, 0});
    RunFrames(2);
    mate.catcher->BallDetected(ball.ball);
    EXPECT_EQ(Yaw(), 0) << "a detection after the catch does not turn the new carrier";
}

// A short pass that stops in front of him is his: the ball at rest within his reach is caught; one
// still rolling, one out of reach, or one in the air over him is not.
TEST_F(TeamMate, ABallComingToRestAtHisFeetIsCaught) {
    // The ball by his feet is exactly 1 unit away on the ground (0.6 and 0.8), the one out of
    // reach 2.5. The rolling ball starts from the same spot as the caught one, so the speed alone
    // decides.
    struct Case {
        const char* name;
        Vector3 at;
        float speed;
        bool caught;
    } cases[] = {{"at rest by his feet", {0.6f, 0.11f, 20.8f}, 0, true},
                 {"rolling past", {0.6f, 0.11f, 20.8f}, 6, false},
                 {"at rest out of reach", {2.5f, 0.11f, 20}, 0, false},
                 {"high over him", {0.2f, 4, 20}, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ball.body->isKinematic = false;
        // Without gravity the high ball keeps its height of 4 and the resting ones do not start to
        // fall.
        ball.body->useGravity = false;
        ball.ball->SetPosition(c.at);
        ball.body->SetVelocity({c.speed, 0, 0});
        Input::BeginFrame();
        // One frame of 0.02 s moves the rolling ball just 0.12 units, so it is still within reach
        // when it is judged.
        Engine::Frame(0.02);
        EXPECT_EQ(mate.root->CompareTag("Player"), c.caught);
        EXPECT_EQ(ball.ball->sceneObject().tag(), c.caught ? "Ball" : "ShotBall");
    }
}

TEST_F(TeamMate, TheCatchHappensOnceAndMakesHimTheCarrier) {
    int caught = 0, owners = 0;
    mate.catcher->OnBallCaught.AddListener(this, std::function<void()>([&] { ++caught; }));
    Ball::onBallChangeOwner.AddListener(this, std::function<void(Transform*)>([&](Transform* t) {
                                            // The event reports whoever becomes the owner, so the
                                            // count takes in just the changes that name this
                                            // team-mate.
                                            if (t == &mate.root->transform()) ++owners;
                                        }));
    // The shot ball lies in his catching reach for several physics steps.
    ball.ball->SetPosition({0.3f, 1.2f, 20.2f});
    RunFrames(5);
    // The event is static and its listener holds references to this test's locals, so it must go
    // before they do.
    Ball::onBallChangeOwner.RemoveAll(this);
    EXPECT_EQ(caught, 1);
    EXPECT_EQ(owners, 1);
    EXPECT_EQ(ball.ball->sceneObject().tag(), "Ball");
    EXPECT_EQ(ball.ball->transform().parent(), &mate.holder->transform());
    EXPECT_EQ(ball.ball->transform().localPosition(), Vector3(0, 0, 0)) << "the catch move has ended";
    // The list is not cleared here, so the waiting state from SetUp comes first; no Running may
    // appear between it and the catch.
    EXPECT_THAT(States(), ElementsAre(S::WaitingForBall, S::ChestBumping));
    EXPECT_TRUE(mate.root->CompareTag("Player"));
    EXPECT_FALSE(mate.catcher->IsEnabled());
    EXPECT_FALSE(CatchReady());
    EXPECT_EQ(mate.detector->OnBallDetector.Count(), 0u) << "the sensors no longer report to him";
    EXPECT_FALSE(mate.detector->GetComponent<BoxCollider>()->IsEnabled()) << "a detector once off stays off";
}

TEST_F(TeamMate, ABallOutOfThePlayZoneStopsHimIdleFacingThePasser) {
    struct Case {
        const char* when;
        // A negative value raises the loss before the pass is detected; otherwise it is the number
        // of frames he runs first.
        int framesBeforeTheLoss;
    } cases[] = {{"before the detection", -1}, {"during the run", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        TearDown();
        SetUp();
        heard.clear();
        if (c.framesBeforeTheLoss < 0) gm->onBallOutOfPlayZone.Invoke();
        PassCrossingAt(-3);
        if (c.framesBeforeTheLoss >= 0) {
            RunFrames(c.framesBeforeTheLoss);
            gm->onBallOutOfPlayZone.Invoke();
        }
        const float x = mate.root->transform().position().x;
        RunFrames(5);
        EXPECT_EQ(mate.root->transform().position().x, x) << "stopped where he was";
        EXPECT_EQ(Yaw(), 180);
        EXPECT_EQ(heard.back().state, S::Idle);
        // The message is expected once although five frames follow the loss, so it must not repeat
        // with each frame.
        int lines = 0;
        for (const auto& [level, message] : rec.logs)
            if (message == "<color=red> Ball IS Out Side Of Play Zone </color>") ++lines;
        EXPECT_EQ(lines, 1);
        // A loss known before the detection must keep him from running at all, so Running may not
        // appear even briefly.
        if (c.framesBeforeTheLoss < 0) {
            EXPECT_THAT(States(), ElementsAre(S::Idle)) << "no step run";
        }
    }
}

TEST_F(TeamMate, WithoutACatchTriggerOrACrossingHeStaysPut) {
    ball.physics->shootForce = {0, 8, 0}; // a ball with no forward speed has no line to cross his
    PassCrossingAt(-3);
    EXPECT_EQ(Yaw(), 180);
    RunFrames(5);
    EXPECT_EQ(mate.root->transform().position(), Vector3(0, 0, 20));

    TearDown();
    SetUp();
    Destroy(&mate.catchTrigger->sceneObject());
    RunFrames(1);
    heard.clear();
    PassCrossingAt(-3);
    RunFrames(5);
    EXPECT_TRUE(heard.empty()) << "the approach ends at its first step";
    // The turn towards the crossing comes before the trigger is needed, so he is left facing it
    // although no state was reported.
    EXPECT_EQ(Yaw(), 270);
    EXPECT_EQ(mate.root->transform().position(), Vector3(0, 0, 20));
}

TEST_F(TeamMate, WithoutABallHolderTheCatchIsReportedOnceAndTheBallFliesOn) {
    mate.catcher->SetBallHolder(nullptr);
    // A ball lying in reach can be offered on several physics steps in a row; the error must still
    // be logged once, and the refused catch leaves both tags as they were.
    for (int i = 0; i < 3; ++i)
        mate.catcher->CatchingTheBall(ball.ball);
    EXPECT_EQ(rec.CountLogs(LogLevel::Error), 1);
    EXPECT_TRUE(rec.Logged("Mate has no ball holder"));
    EXPECT_EQ(ball.ball->sceneObject().tag(), "ShotBall");
    EXPECT_TRUE(mate.root->CompareTag("NPC"));
}

} // namespace
