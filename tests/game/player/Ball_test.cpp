// The ball: the flight model, the kick's order of events, the hand-out at level start, the
// no-owner countdown, the play zone, the catch move and the steered-ball mode.
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/match/GameManager.h"
#include "game/match/LevelSystem.h"
#include "game/player/Ball.h"
#include "game/player/BallHolder.h"
#include "game/player/BallInputMover.h"
#include "game/player/BallPhysics.h"
#include "game/player/IConstraint.h"
#include "game/player/ZConstraint.h"
#include "support/EngineTest.h"
#include "support/MatchShell.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace Vantoro;
using testing::ElementsAre;

namespace {

// Sets up a kinematic ball at the origin and a footballer at z 10 whose child holds the
// BallHolder. The ball's events go into one journal, and the tests raise game events or call the
// ball directly, then check the journal, the ball's parent and tag, and the match state.
class BallTest : public testing_support::EngineTest {
protected:
    GameManager* gm = nullptr;
    Ball* ball = nullptr;
    BallPhysics* physics = nullptr;
    Rigidbody* body = nullptr;
    SceneObject* player = nullptr;
    BallHolder* holder = nullptr;
    // All three events write to this one list, which makes the order between different events
    // testable.
    std::vector<std::string> journal;

    void SetUp() override {
        EngineTest::SetUp();
        Paths::SetPersistentDataPath(TempDir());
        gm = testing_support::MakeMatchController();

        player = SceneObject::Create("Footballer");
        player->SetTag("Player");
        player->transform().SetPosition({0, 0, 10});
        auto* holderObject = SceneObject::Create("Ball Holder");
        holderObject->transform().SetParent(&player->transform(), false);
        holderObject->transform().SetLocalPosition({0, 0.2f, 0.6f});
        holder = holderObject->AddComponent<BallHolder>();

        auto* b = SceneObject::Create("Ball");
        b->SetTag("Ball");
        b->transform().SetPosition({0, 0.2f, 0});
        body = b->AddComponent<Rigidbody>();
        body->isKinematic = true;
        b->AddComponent<SphereCollider>()->radius = 0.2f;
        ball = b->AddComponent<Ball>();
        physics = b->AddComponent<BallPhysics>();
        // The first frame runs before the listeners are added, so nothing raised while the objects
        // start ends up in the journal.
        RunFrames(1);
        // A ball that is its own owner is in nobody's hands and is written as "owner ball"; for
        // another owner the object's name is written.
        Ball::onBallChangeOwner.AddListener(this, std::function<void(Transform*)>([this](Transform* t) {
                                                journal.push_back(t == &ball->transform()
                                                                      ? "owner ball"
                                                                      : "owner " + t->sceneObject().name());
                                            }));
        Ball::onBallShot.AddListener(this, std::function<void()>([this] { journal.push_back("shot"); }));
        physics->BallLaunched.AddListener(this,
                                          std::function<void(Vector3, Vector3)>(
                                              [this](Vector3, Vector3) { journal.push_back("launched"); }));
    }
    // Two of the events are static and outlive the scene, so their listeners are removed by hand.
    // Otherwise a test that rebuilds the scene would record each event twice, and later tests
    // would call into a fixture that is gone.
    void TearDown() override {
        Ball::onBallChangeOwner.RemoveAll(this);
        Ball::onBallShot.RemoveAll(this);
        EngineTest::TearDown();
    }
};

TEST_F(BallTest, FlightQueriesFollowTheLaunchVelocity) {
    physics->shootForce = {0, 8, 20};
    // The ball is back at launch height after 2 x 8 / 9.81 = 1.631 s.
    EXPECT_NEAR(physics->FlightDuration(), 1.6310f, 1e-4f);
    // The forward speed is constant, so the distance is 20 x 1.631 = 32.62.
    EXPECT_NEAR(physics->ShootDistnce(), 32.620f, 1e-3f);
    const Vector3 before = physics->BallPositionAt(-0.5f), after = physics->BallPositionAt(0.5f);
    EXPECT_NEAR(before.y, -2.7738f, 1e-4f);
    EXPECT_NEAR(before.z, -10.0f, 1e-5f);
    EXPECT_NEAR(after.y, 5.2262f, 1e-4f);
    EXPECT_NEAR(after.z, 10.0f, 1e-5f);
    const Vector3 d = physics->Destination();
    // Destination is a point in the world, so the ball's own position is taken off; with no
    // sideways speed the whole distance lies along z.
    EXPECT_NEAR(d.z - ball->Position().z, 32.620f, 1e-3f);
}

TEST_F(BallTest, LevelLoadHandsTheBallToThePlayerHolder) {
    LevelSystem::SceneLoadedAsync.Invoke();
    // The owner reported is the footballer himself, although the ball is parented to the holder
    // below him.
    EXPECT_THAT(journal, ElementsAre("owner Footballer"));
    EXPECT_EQ(ball->transform().parent(), &holder->transform());
    EXPECT_TRUE(holder->HasBall());
}

TEST_F(BallTest, MissingHolderIsLoggedAndTheBallStays) {
    // This removes just the holder component; its object stays under the player, so the search
    // must look for the component and not for the object.
    engine::DestroyImmediate(holder);
    LevelSystem::SceneLoadedAsync.Invoke();
    EXPECT_TRUE(rec.Logged("the Ball does not have a ball holder"));
    EXPECT_EQ(ball->transform().parent(), nullptr);
}

TEST_F(BallTest, KickRaisesLaunchThenOwnerThenShot) {
    LevelSystem::SceneLoadedAsync.Invoke();
    // Drops the hand-out's own owner entry, leaving the kick's events alone in the list.
    journal.clear();
    physics->shootForce = {0, 8, 20};
    ball->OnBallShoot();
    EXPECT_THAT(journal, ElementsAre("launched", "owner ball", "shot"));
    EXPECT_EQ(ball->sceneObject().tag(), "ShotBall");
    EXPECT_EQ(ball->transform().parent(), nullptr);
    EXPECT_FALSE(body->isKinematic);
    // No frame has run since the kick, so gravity has not yet slowed the rise and the velocity
    // still equals shootForce on both axes.
    EXPECT_NEAR(body->velocity().z, 20.0f, 1e-3f);
    EXPECT_NEAR(body->velocity().y, 8.0f, 1e-3f);
}

// The checks fall at 6.9 s and 7.2 s after the ball lost its owner, one on each side of the
// seven-second limit.
TEST_F(BallTest, NoOwnerCountdownLosesAfterSevenSecondsUnlessCaught) {
    struct Case {
        bool catchIt;
        bool ballIsPlayer;
        bool lost;
    } cases[] = {{false, false, true}, {true, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "catch=" << c.catchIt << " ballIsPlayer=" << c.ballIsPlayer);
        TearDown();
        SetUp();
        // The flag is set before the owner change, so it already holds when that event could start
        // the countdown.
        gm->BallIsPlayer = c.ballIsPlayer;
        // The ball named as its own owner is what a kick reports; raising the event by hand leaves
        // the ball lying still, so it cannot leave the play zone and lose the match that way.
        Ball::onBallChangeOwner.Invoke(&ball->transform());
        RunSeconds(3);
        // A new owner after 3 s has to end the countdown, since the match is still checked 4.2 s
        // later.
        if (c.catchIt) Ball::onBallChangeOwner.Invoke(&player->transform());
        RunSeconds(3.9f);
        EXPECT_FALSE(gm->isGameOver);
        RunSeconds(0.3f);
        EXPECT_EQ(gm->isGameOver, c.lost);
    }
}

TEST_F(BallTest, PlayZoneIsTestedOnlyWhenTheBallMoves) {
    ball->transform().SetParent(nullptr);
    ball->SetPosition({7, 0.2f, 0});
    RunFrames(3); // lies still outside the zone after the first step
    // The first step at x 7 may already have ended the match, so the flag is cleared by hand; if
    // the resting ball were tested again, it would come back within the next three frames.
    gm->isGameOver = false;
    RunFrames(3);
    EXPECT_FALSE(gm->isGameOver);
    // Half a unit further out is enough: a move within the outside area is tested as well.
    ball->SetPosition({7.5f, 0.2f, 0});
    RunFrames(1);
    EXPECT_TRUE(gm->isGameOver);
}

TEST_F(BallTest, CatchMoveEndsParentedToTheTarget) {
    // The kick frees the ball and switches its physics on, which the catch has to undo.
    ball->OnBallShoot();
    auto* hand = SceneObject::Create("Hand");
    hand->transform().SetPosition({0, 1, 30});
    ball->MoveTowards(&hand->transform());
    // Three frames must be enough for the move to end, although the hand is 30 units from where
    // the ball started.
    RunFrames(3);
    EXPECT_EQ(ball->transform().parent(), &hand->transform());
    EXPECT_EQ(ball->sceneObject().tag(), "Ball");
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(body->useGravity);
}

// A minimal carrier that keeps the last cap it was given, so the test can see the trigger's call
// arrive through the interface.
class CappedCarrier : public Component, public IConstraint {
public:
    // The cap lies at 80, so a value still at -1 shows that no call came.
    float z = -1;
    void ZConstraint(float cap) override { z = cap; }
};

TEST_F(BallTest, ForwardCapTriggerPassesItsZToThePlayer) {
    player->AddComponent<Rigidbody>()->isKinematic = true;
    player->AddComponent<BoxCollider>()->isTrigger = true;
    auto* carrier = player->AddComponent<CappedCarrier>();
    auto* cap = SceneObject::Create("Forward Cap");
    cap->transform().SetPosition({0, 0, 80});
    cap->AddComponent<BoxCollider>()->isTrigger = true;
    cap->AddComponent<Vantoro::ZConstraint>();
    // The footballer starts at z 10 and is put into the trigger once both colliders exist, so the
    // overlap begins during the frames that follow.
    player->transform().SetPosition({0, 0, 80});
    RunFrames(2);
    EXPECT_FLOAT_EQ(carrier->z, 80.0f);
}

TEST_F(BallTest, SteeredBallWaitsForTheMatchThenFliesAndCountsRings) {
    auto* mover = ball->sceneObject().AddComponent<BallInputMover>();
    auto* trail = SceneObject::Create("Fire Trail");
    mover->fireTrail = trail;
    // The trail starts switched off so that the third ring can be seen to light it.
    trail->SetActive(false);
    ball->transform().SetParent(nullptr);
    const Vector3 start = ball->Position();
    // Until BallIsPlayer is set the mover must leave the ball exactly where it is, even though it
    // is enabled.
    RunFrames(5);
    EXPECT_EQ(ball->Position(), start);
    gm->BallIsPlayer = true;
    RunFrames(5);
    EXPECT_EQ(ball->sceneObject().tag(), "PlayerBall");
    EXPECT_GT(ball->Position().z, start.z);
    // The ball moves forward while its body stays kinematic, so the mover shifts it and not the
    // physics.
    EXPECT_TRUE(body->isKinematic);
    for (int ring = 1; ring <= 3; ++ring) {
        // The check comes before each hit, so it covers the state after none, one and two rings;
        // the third hit is checked below the loop.
        EXPECT_FALSE(trail->IsActiveSelf()) << ring;
        mover->HitARing();
    }
    EXPECT_TRUE(trail->IsActiveSelf());
    gm->PlayerGoaled();
    // The position is taken after the goal, so any later change would mean that the mover still
    // steers.
    const float z = ball->Position().z;
    body->isKinematic = true; // hold it so only the mover could move it
    RunFrames(5);
    EXPECT_TRUE(mover->IsGoal());
    EXPECT_FLOAT_EQ(ball->Position().z, z);
}

} // namespace
