// The goalkeeper as the template builds him: his questions about the ball, the idle side-step, the
// tending re-aim, the dive's side and its end, the catch, root motion that carries the body, and the
// in-field chase.
#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneLoader.h"
#include "game/foundation/EventManager.h"
#include "game/npc/CaughtBallState.h"
#include "game/npc/ChaseState.h"
#include "game/npc/DestroyState.h"
#include "game/npc/DiveState.h"
#include "game/npc/GoalKeeperAnimationEvents.h"
#include "game/npc/GoalKeeperStateMachine.h"
#include "game/npc/GoalkeeperCatchDetector.h"
#include "game/npc/IdleState.h"
#include "game/npc/MissedShotState.h"
#include "game/npc/PrepareToInterceptState.h"
#include "game/npc/TendGoalState.h"
#include "game/player/support/TestFootballers.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace Vantoro;
using namespace Vantoro::GoalKeeper;
using namespace test_footballers;

namespace {

// The z of the keeper's plane. Ball positions below are given relative to it or chosen so that
// their distance to it matters.
constexpr float KeeperZ = 109;

// A template-built keeper faces -z toward a ball that carries the shot tag. The ball does not fly
// by itself here: tests place it with BallAt, set its shootForce to choose how far a shot would
// reach, and raise launches, catches and dive ends by hand.
class Keeper : public testing_support::EngineTest {
protected:
    TestBall ball;
    SceneObject* keeper = nullptr;
    GoalKeeperStateMachine* brain = nullptr;
    Animator* animator = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        // Made before the keeper, who has to find it when he starts.
        ball = MakeBall({0, 1, 60});
        // From 2 * 8 / 9.81 = 1.63 seconds in the air at 20 a second. At z 60 the keeper is 49
        // away and out of range, so he begins idle; at z 80 he is 29 away and in range.
        ball.physics->shootForce = {0, 8, 20}; // lands 32.6 ahead
        ball.ball->sceneObject().SetTag("ShotBall");
        std::string error;
        auto t = Assets::Load<Template>("templates/Goalkeeper.template.json", &error);
        ASSERT_TRUE(t) << error;
        keeper = Instantiate(*t, {0, 0, KeeperZ}, Quaternion::Euler(0, 180, 0));
        ASSERT_TRUE(keeper);
        brain = keeper->GetComponent<GoalKeeperStateMachine>();
        ASSERT_TRUE(brain);
        animator = brain->Animator.Get();
        ASSERT_TRUE(animator);
        // The start of the state machine falls in this frame; before it he has no current state to
        // ask for.
        RunFrames(1);
    }
    template <class S> bool In() const { return brain->IsCurrentState<S>(); }
    std::vector<std::string> KeeperTrace() const {
        std::vector<std::string> out;
        for (const auto& e : rec.TraceOf("keeper"))
            out.push_back(e["state"]);
        return out;
    }
    /// Puts the ball at x, y on a line along +z from z, so it crosses the keeper's plane at (x, y).
    void BallAt(float x, float y, float z) {
        // The identity rotation matters as much as the place, since the ball's forward direction
        // gives the line on which it is expected to cross.
        ball.ball->transform().SetPositionAndRotation({x, y, z}, Quaternion::identity());
    }
};

TEST_F(Keeper, HeStartsIdleFromTheTemplateWithEverythingWired) {
    EXPECT_TRUE(In<IdleState>());
    EXPECT_EQ(GoalKeeperStateMachine::Instance(), brain);
    EXPECT_EQ(brain->Ball.Get(), ball.ball);
    EXPECT_TRUE(brain->Movement);
    EXPECT_TRUE(brain->rightHand);
    EXPECT_EQ(brain->rightHand->sceneObject().name(), "RightHand");
    for (auto* sensor : keeper->GetComponentsInChildren<GoalkeeperCatchDetector>(true))
        EXPECT_EQ(sensor->Owner(), brain);
    EXPECT_EQ(keeper->GetComponentInChildren<GoalKeeperAnimationEvents>()->Owner.Get(), brain);
    EXPECT_FALSE(rec.Logged("Owner is not set"));
    EXPECT_THAT(KeeperTrace(), testing::ElementsAre("IdleState"));
}

TEST_F(Keeper, TwentyUnitsIsThreateningAndTheShootRangeComesFromTheBall) {
    BallAt(0, 0, KeeperZ - 20);
    // The limit is inclusive: exactly 20 is threatening, 20.01 is not.
    EXPECT_FLOAT_EQ(brain->DistanceOfBallToGoal(), 20);
    EXPECT_TRUE(brain->IsBallWithinThreateningDistance());
    BallAt(0, 0, KeeperZ - 20.01f);
    EXPECT_FALSE(brain->IsBallWithinThreateningDistance());

    BallAt(0, 0, KeeperZ - 30); // inside the default 50, outside this ball's 10.3
    // The reach is now 2 * 2.4 / 9.81 * 21, about 10.3, so a ball 30 away is out of range.
    ball.physics->shootForce = {0, 2.4f, 21};
    EXPECT_FALSE(brain->IsBallInShootRange());
    // Read after the question above, because asking it is what replaces the default range with the
    // ball's own.
    EXPECT_NEAR(brain->shootRange, ball.physics->ShootDistnce(), 1e-4f);
    ball.physics->shootForce = {0, 8, 20};
    // The same place counts as in range once the force reaches 32.6 again, so the range is worked
    // out anew for each question.
    EXPECT_TRUE(brain->IsBallInShootRange());
}

// Two limits are checked: more than one unit to the side starts the step, and a ball within
// shooting range ends idling.
TEST_F(Keeper, IdleHeSideStepsLevelWithTheBallBeyondOneUnitThenTendsInRange) {
    // This force reaches about 2 units, so the ball's distance of 49 cannot draw him out of idle.
    ball.physics->shootForce = {0, 2, 5}; // short range: he stays idle
    BallAt(1, 1, 60);                     // exactly the threshold to the side
    RunFrames(10);
    EXPECT_TRUE(In<IdleState>());
    EXPECT_FALSE(brain->Movement->Moving);
    EXPECT_EQ(animator->GetFloat("MoveDirection"), 0);
    EXPECT_NEAR(keeper->transform().position().x, 0, 1e-4f);

    BallAt(-3, 1, 60);
    RunFrames(1);
    EXPECT_TRUE(brain->Movement->Moving);
    EXPECT_EQ(animator->GetFloat("MoveDirection"), 1) << "his right is the pitch's -x";
    RunSeconds(1.5);
    // The tolerance is the threshold itself: he may stop as soon as the ball is no more than one
    // unit to the side, so anywhere from about -2 on is right.
    EXPECT_NEAR(keeper->transform().position().x, -3, 1.0f);
    // The side-step must leave his distance from the goal alone.
    EXPECT_NEAR(keeper->transform().position().z, KeeperZ, 1e-4f);

    ball.physics->shootForce = {0, 8, 20};
    // 29 away with a reach of 32.6, so tending begins in the next frame.
    BallAt(-3, 1, 80);
    RunFrames(1);
    EXPECT_TRUE(In<TendGoalState>());
    EXPECT_EQ(animator->GetFloat("MoveDirection"), 0) << "set back on leaving idle";
    EXPECT_THAT(KeeperTrace(), testing::ElementsAre("IdleState", "TendGoalState"));
}

TEST_F(Keeper, TendingHeReaimsOnlyAtABallBehindHisFrameAtTheSkillsInterval) {
    BallAt(-2, 1, 80); // in range, in front of him
    RunFrames(2);
    ASSERT_TRUE(In<TendGoalState>());
    // The machine keeps its state objects, so this pointer stays good through the state changes in
    // the loop below.
    auto* tend = brain->GetState<TendGoalState>();
    EXPECT_LE(tend->TimeToReaim(), 0) << "in front: no re-aim and the countdown waits";
    RunFrames(5);
    EXPECT_LE(tend->TimeToReaim(), 0);
    EXPECT_FALSE(brain->Movement->Moving);

    struct Case {
        float skill, interval;
    } cases[] = {{1, 0.2f}, {0.5f, 1}, {0, 2}, {0.9f, 0.2f}};
    // The expected intervals fit 2 * (1 - skill) with a floor of 0.2: skill 0.5 gives 1 and skill
    // 0 gives 2, while 0.9 gives just 0.2 and 1 is raised from 0 to 0.2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skill);
        brain->Skill = c.skill;
        // The case before ended in the dive, so tending has to be entered again.
        brain->ChangeState<TendGoalState>();
        BallAt(-2, 1, KeeperZ + 0.5f); // behind his own frame
        // Tick: re-aim, then the ball is within 20 and he dives.
        brain->OnUpdate();
        // The tick that set the countdown has also taken one frame off it, so that frame is added
        // back before comparing.
        EXPECT_NEAR(tend->TimeToReaim() + Time::deltaTime(), c.interval, 1e-4f);
        EXPECT_EQ(tend->MoveDirection(), Direction::Right);
        // The target is level with the ball at x -2, which is to his right because he faces -z.
        EXPECT_NEAR(tend->MoveTarget().x, -2, 1e-4f);
        EXPECT_TRUE(In<DiveState>());
    }
}

TEST_F(Keeper, ALaunchWhileTendingPreparesThenTheBallWithinTwentyMakesHimDive) {
    BallAt(-3, 1, 80);
    RunFrames(2);
    ASSERT_TRUE(In<TendGoalState>());
    // Raised by hand with the start and the target of the shot; the ball itself stays where it was
    // put. The state changes inside this call, with no frame needed.
    ball.physics->BallLaunched.Invoke({-3, 1, 80}, {-3, 1, 112});
    EXPECT_TRUE(In<PrepareToInterceptState>());
    EXPECT_EQ(brain->BallHitTarget, Vector3(-3, 1, 112));
    auto* prepare = brain->GetState<PrepareToInterceptState>();
    // The line from z 80 to z 112 runs straight along z at x -3, so it meets his plane at that
    // same x.
    EXPECT_NEAR(prepare->InterceptPoint().x, -3, 1e-3f);
    EXPECT_NEAR(prepare->InterceptPoint().z, KeeperZ, 1e-3f);
    RunFrames(1);
    EXPECT_TRUE(brain->Movement->Moving);
    EXPECT_EQ(prepare->MoveDirection(), Direction::Right);
    // 19 away, inside the threatening distance of 20. Until now it was 29 away, which is why he
    // only prepared.
    BallAt(-3, 1, KeeperZ - 19);
    RunFrames(1);
    EXPECT_TRUE(In<DiveState>());
    // Leaving the state has to stop the movement and clear the animation parameter, or he would go
    // on side-stepping during the dive.
    EXPECT_FALSE(brain->Movement->Moving);
    EXPECT_EQ(animator->GetFloat("MoveDirection"), 0);
}

// Up to and including 1.25 to either side is a middle dive; only beyond that does he go right or
// left. The pairs of values sit on the limit and just past it.
TEST_F(Keeper, TheDiveSideComesFromTheCrossingInHisOwnFrame) {
    struct Case {
        float localX;
        Direction side;
        const char* trigger;
    } cases[] = {{1.25f, Direction::Middle, "Dive_Middle"},
                 {-1.25f, Direction::Middle, "Dive_Middle"},
                 {1.2501f, Direction::Right, "Dive"},
                 {-1.2501f, Direction::Left, "Dive"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.localX);
        // A fresh keeper for each case, so a trigger set by an earlier dive cannot be mistaken for
        // this one.
        TearDown();
        SetUp();
        BallAt(-c.localX, 0.9f, 100); // he faces -z: his own x is the pitch's -x
        brain->ChangeState<DiveState>();
        EXPECT_EQ(brain->GetState<DiveState>()->DiveDirection(), c.side);
        // Asked right after the change, with no frame in between in which the animator could use
        // the trigger up.
        EXPECT_TRUE(animator->GetBool(c.trigger)) << "the trigger is set";
        EXPECT_EQ(animator->GetFloat("Direction"),
                  c.side == Direction::Middle ? 0.0f : static_cast<float>(c.side));
        if (c.side != Direction::Middle) {
            // The height is given as a fraction of 1.8, so a crossing at 0.9 makes 0.5.
            EXPECT_NEAR(animator->GetFloat("Height"), 0.9f / 1.8f, 1e-4f);
        }
    }
}

TEST_F(Keeper, AFootRayThatHitsNothingLeavesThatFootAsAnimated) {
    brain->ChangeState<MissedShotState>(); // stands still, foot IK at full weight
    brain->FeetDistanceToGround = 1.2f;    // from a unit above the ankle down to the ground
    // Only bit 0 is set, so the foot rays see layer 0 alone.
    brain->WalkableMask.value = 1 << 0;
    RunFrames(5);
    Transform* left = animator->GetBoneTransform(HumanBodyBones::LeftFoot);
    Transform* right = animator->GetBoneTransform(HumanBodyBones::RightFoot);
    ASSERT_TRUE(left && right);
    // The poses before the step exists, when neither ray has anything to hit, serve as the
    // baseline for both feet.
    const Vector3 leftAnimated = left->position(), rightAnimated = right->position();
    // A step under his left foot only (his left is the pitch's +x: he faces -z).
    auto* step = SceneObject::Create("Step");
    step->transform().SetPosition({leftAnimated.x, -0.5f, leftAnimated.z});
    // Centred at y -0.5 with height 1, the box has its top at 0. Its width of 0.12 keeps it under
    // the left foot, so the right foot's ray still finds nothing.
    step->AddComponent<BoxCollider>()->size = {0.12f, 1, 0.6f};
    RunFrames(3);
    EXPECT_GT(left->position().y, leftAnimated.y + 0.1f) << "raised toward the hit point";
    EXPECT_NEAR(Vector3::Distance(right->position(), rightAnimated), 0, 1e-3f) << "no hit: as animated";
}

TEST_F(Keeper, ABallLandingShortOfHimPlaysNoDive) {
    // With a reach of about 2 units a ball at z 100 comes down near 102, well before his plane at
    // 109.
    ball.physics->shootForce = {0, 2, 5};
    BallAt(3, 1, 100);
    brain->ChangeState<DiveState>();
    EXPECT_FALSE(animator->GetBool("Dive"));
    EXPECT_FALSE(animator->GetBool("Dive_Middle"));
    RunSeconds(3);
    // No clip was triggered, so none can end and announce the end of a dive. The state lasts until
    // the idle event is called by hand.
    EXPECT_TRUE(In<DiveState>()) << "only the return to idle leaves it";
    keeper->GetComponentInChildren<GoalKeeperAnimationEvents>()->GoToIdleState();
    EXPECT_TRUE(In<IdleState>());
}

// The catch is remembered when it happens and is looked at only when the dive ends; that flag
// alone picks the next state.
TEST_F(Keeper, TheEndOfTheDiveDecidesCaughtOrMissed) {
    for (bool caught : {true, false}) {
        SCOPED_TRACE(caught);
        TearDown();
        SetUp();
        // At x 2 the crossing is beyond 1.25 to his side, so this sets the "Dive" trigger that is
        // checked for its reset further down.
        BallAt(2, 1, 100);
        brain->ChangeState<DiveState>();
        if (caught) brain->OnCatchBall.Invoke();
        // Stands in for the end of the clip, so that no animation has to play.
        CommonUI::EventManager::Broadcast<DiveAnimationEnded>();
        EXPECT_EQ(In<CaughtBallState>(), caught);
        EXPECT_EQ(In<MissedShotState>(), !caught);
        // The listener went with the dive: a later end of a dive changes nothing.
        CommonUI::EventManager::Broadcast<DiveAnimationEnded>();
        EXPECT_EQ(In<CaughtBallState>(), caught);
        EXPECT_FALSE(animator->GetBool("Dive")) << "reset on leaving";
        // The catch stays known to any later dive.
        brain->ChangeState<DiveState>();
        CommonUI::EventManager::Broadcast<DiveAnimationEnded>();
        EXPECT_EQ(In<CaughtBallState>(), caught);
    }
}

// The catch is handled by the keeper himself and not by the dive state, so it works in another
// state too and does not change it.
TEST_F(Keeper, ACatchWhileTendingPinsTheBallToHisRightHandAndKeepsTheState) {
    BallAt(-2, 1, 80);
    RunFrames(2);
    ASSERT_TRUE(In<TendGoalState>());
    brain->OnCatchBall.Invoke();
    EXPECT_TRUE(In<TendGoalState>());
    EXPECT_TRUE(brain->IsBallCaught());
    EXPECT_TRUE(ball.physics->IsBallCaught());
    EXPECT_EQ(ball.ball->transform().parent(), brain->rightHand.Get());
    RunFrames(3);
    // Being a child of the hand is not enough if physics still moved the ball, so a few frames run
    // before the two positions are compared.
    EXPECT_NEAR(Vector3::Distance(ball.ball->Position(), brain->rightHand->position()), 0, 1e-4f);
}

TEST_F(Keeper, EitherBallTagTouchingAnyCatchSensorIsCaught) {
    for (const char* tag : {"ShotBall", "Ball"})
        for (size_t sensor = 0; sensor < 3; ++sensor) {
            SCOPED_TRACE(std::string(tag) + " " + std::to_string(sensor));
            TearDown();
            SetUp();
            ball.ball->sceneObject().SetTag(tag);
            auto sensors = keeper->GetComponentsInChildren<GoalkeeperCatchDetector>();
            // Fatal, because the index below would run past the end of a shorter list.
            ASSERT_EQ(sensors.size(), 3u) << "the gloves and the chest";
            // Placed right inside the sensor; the frames after it give physics time to report the
            // contact.
            ball.ball->SetPosition(sensors[sensor]->transform().position());
            RunFrames(3);
            EXPECT_TRUE(brain->IsBallCaught());
        }
}

TEST_F(Keeper, ASensorWithoutOwnerSaysSoAtStart) {
    auto* o = SceneObject::Create("Loose Glove");
    o->AddComponent<GoalkeeperCatchDetector>();
    RunFrames(1);
    EXPECT_TRUE(rec.Logged("Owner is not set for GoalkeeperCatchDetector"));
}

TEST_F(Keeper, ADiveClipEndsItselfAndItsRootMotionCarriesTheBody) {
    BallAt(-2.5f, 0.5f, 100); // crosses at his own x 2.5: a low dive to his right
    brain->ChangeState<DiveState>();
    Transform& model = animator->transform();
    // Long enough for the dive to have carried him, yet before the clip ends.
    RunSeconds(1.2);
    EXPECT_TRUE(In<DiveState>());
    const float x = keeper->transform().position().x;
    EXPECT_LT(x, -1.2f) << "the body went to his right (the pitch's -x)";
    // The animation's displacement is handed to the keeper's own transform. If it stayed on the
    // model, the model would drift away from the body that carries it.
    EXPECT_NEAR(model.localPosition().x, 0, 1e-3f) << "the model stays on the body";
    EXPECT_NEAR(model.localPosition().z, 0, 1e-3f);
    RunSeconds(1.0);
    EXPECT_TRUE(In<MissedShotState>()) << "leaving the dive state announced its end";
    // Set before he gets up: with a reach of 2 and the ball 109 away, idle cannot turn into
    // tending and spoil the sequence checked below.
    ball.physics->shootForce = {0, 2, 5};
    BallAt(0, 1, 0); // gone from the goal: back in idle he stays there
    RunSeconds(2.0);
    EXPECT_TRUE(In<IdleState>()) << "the get-up sends him back to idle";
    EXPECT_NEAR(model.localPosition().x, 0, 1e-3f);
    auto trace = KeeperTrace();
    // Cuts off whatever follows the fourth state. A shorter trace would be filled up with empty
    // strings and fail the comparison.
    trace.resize(4);
    EXPECT_THAT(trace, testing::ElementsAre("IdleState", "DiveState", "MissedShotState", "IdleState"));
}

// With IsInField set he goes for the player instead of guarding the goal. He starts 39 units from
// the carrier in depth and has to come within ten to tackle.
TEST_F(Keeper, InTheFieldHeChasesTacklesAndIsRemovedTenSecondsLater) {
    auto* player = SceneObject::Create("Carrier");
    player->SetTag("Player");
    player->transform().SetPosition({2, 0, 70});
    brain->IsInField = true;
    brain->Player = &player->transform();
    BallAt(2, 1, 80);
    RunFrames(2);
    ASSERT_TRUE(In<ChaseState>());
    EXPECT_TRUE(animator->GetBool("Run"));
    const float before = Vector3::Distance(keeper->transform().position(), player->transform().position());
    RunFrames(10);
    EXPECT_LT(Vector3::Distance(keeper->transform().position(), player->transform().position()), before);
    // The limit of 600 frames, about ten seconds, makes a chase that never ends fail at the
    // assertion below instead of hanging.
    for (int i = 0; i < 600 && !In<DestroyState>(); ++i)
        RunFrames(1);
    ASSERT_TRUE(In<DestroyState>()) << "within ten units he tackled";
    EXPECT_LT(Vector3::Distance(keeper->transform().position(), player->transform().position()), 10);
    // As 9.8 and then 10.2 seconds after the tackle, the two checks enclose the moment of removal.
    RunSeconds(9.8);
    EXPECT_TRUE(World::Get().Find("Goalkeeper"));
    RunSeconds(0.4);
    EXPECT_FALSE(World::Get().Find("Goalkeeper"));
}

TEST_F(Keeper, InTheFieldALaunchSeenSendsHimBackOnceTheBallIsNear) {
    auto* player = SceneObject::Create("Carrier");
    player->SetTag("Player");
    player->transform().SetPosition({0, 0, 60});
    brain->IsInField = true;
    brain->Player = &player->transform();
    BallAt(0, 1, 80);
    RunFrames(2);
    ASSERT_TRUE(In<ChaseState>());
    // The launch is remembered and does not end the chase by itself; the distance is asked again
    // in later frames.
    ball.physics->BallLaunched.Invoke({0, 1, 80}, {0, 1, 112});
    // Measured from where he is now, because he has been running since the start. A fixed z would
    // not give a known distance.
    BallAt(0, 1, brain->Position().z - 25); // a launch seen far out does not stop the chase
    RunFrames(1);
    EXPECT_TRUE(In<ChaseState>());
    // 19 is inside the threatening distance of 20, and with the launch already seen this is enough
    // to send him back.
    BallAt(0, 1, brain->Position().z - 19);
    RunFrames(1);
    EXPECT_TRUE(In<PrepareToInterceptState>());
    // The run flag has to be cleared on the way out of the chase, or the running animation would
    // go on.
    EXPECT_FALSE(animator->GetBool("Run"));
}

} // namespace
