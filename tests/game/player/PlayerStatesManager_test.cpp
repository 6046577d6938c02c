// Footballer roles: the carrier and the receivers at level start, the kicker's hand-over and removal,
// timed from the kick, and the objects a new carrier shows.
#include "game/match/LevelSystem.h"
#include "game/player/support/TestFootballers.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace Vantoro;
using namespace test_footballers;

namespace {

// Stands the carrier at the origin with the mates 20 and 40 units ahead of him along +z. Tests
// invoke the level start, run time forward and read the roles back from tags and enabled controls,
// with no view of the roles component's inner state.
class Roles : public testing_support::EngineTest {
protected:
    GameManager* gm = nullptr;
    TestBall ball;
    TestFootballer carrier, mateA, mateB;

    void SetUp() override {
        EngineTest::SetUp();
        // Set before the match controller and the footballers exist, so that anything they read or
        // save while waking uses the temporary folder.
        Paths::SetPersistentDataPath(TempDir());
        gm = MakeMatch();
        ball = MakeBall({0, 0.11f, 0});
        carrier = MakeFootballer("Carrier", {0, 0, 0}, "Player");
        mateA = MakeFootballer("Mate A", {2, 0, 20}, "NPC");
        mateB = MakeFootballer("Mate B", {-2, 0, 40}, "NPC");
        RunFrames(1);
    }
    // Not the opposite of IsReceiver: before level start all three controls are off and both
    // checks return false. Both dereference the movement control, so they need a footballer built
    // with it.
    static bool IsCarrier(const TestFootballer& f) {
        return f.root->CompareTag("Player") && f.movement->IsEnabled() && f.hits->IsEnabled() &&
               !f.catcher->IsEnabled();
    }
    static bool IsReceiver(const TestFootballer& f) {
        return f.root->CompareTag("NPC") && f.catcher->IsEnabled() && !f.movement->IsEnabled();
    }
};

TEST_F(Roles, EveryControlStartsOffAndTheHolderIsHandedToTheReceiverControl) {
    for (const TestFootballer* f : {&carrier, &mateA, &mateB}) {
        EXPECT_FALSE(f->movement->IsEnabled());
        EXPECT_FALSE(f->catcher->IsEnabled());
        EXPECT_FALSE(f->hits->IsEnabled());
        EXPECT_EQ(f->catcher->GetBallHolder(), f->holder);
    }
    EXPECT_EQ(carrier.root->transform().eulerAngles().y, 0.0f) << "no receiver turn before the role";
}

TEST_F(Roles, AtLevelStartTheTaggedPlayerCarriesAtOnceAndTheOthersReceiveASecondLater) {
    LevelSystem::SceneLoadedAsync.Invoke();
    EXPECT_TRUE(IsCarrier(carrier));
    EXPECT_EQ(ball.ball->transform().parent(), &carrier.holder->transform());
    // The two runs bracket the one-second wait: still off at 0.95 s, on by 1.05 s, with room on
    // both sides for frame rounding.
    RunSeconds(0.95);
    EXPECT_FALSE(mateA.catcher->IsEnabled());
    RunSeconds(0.1);
    for (const TestFootballer* f : {&mateA, &mateB}) {
        EXPECT_TRUE(IsReceiver(*f)) << f->root->name();
        EXPECT_TRUE(f->detector->sceneObject().IsActiveSelf());
        EXPECT_NEAR(f->root->transform().eulerAngles().y, 180.0f, 1e-3f) << "turned to face the passer";
    }
    EXPECT_TRUE(IsCarrier(carrier)) << "the owner is never made a receiver by his own hand-out";
}

TEST_F(Roles, TheKickerIsRemovedThreeSecondsAfterTheKickAndOnlyTheStartingCarrierReceivesMeanwhile) {
    struct Case {
        const char* kicker;
        bool receivesAfterASecond;
    } cases[] = {{"starting carrier", true}, {"later carrier", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kicker);
        // The kick destroys a footballer, so each case gets a fresh match; SetUp also points the
        // fixture's members at the new objects.
        TearDown();
        SetUp();
        LevelSystem::SceneLoadedAsync.Invoke();
        // Past the one-second hand-out, so mateA's receiver control is already on when the later
        // case calls it.
        RunSeconds(1.5);
        // Copies pointers, not a footballer: kicker and carrier name the same scene object until
        // the later case switches to mateA.
        TestFootballer kicker = carrier;
        if (std::string(c.kicker) == "later carrier") {
            mateA.catcher->CatchingTheBall(ball.ball);
            RunSeconds(0.5);
            kicker = mateA;
        }
        ASSERT_TRUE(IsCarrier(kicker));
        RunSeconds(2.0); // the kick comes well after the catch: timings run from the kick
        // Taken before the kick because the raw root pointer cannot tell that its object is gone,
        // while the Ref then tests false.
        Ref<SceneObject> kickerObject(kicker.root);
        ball.ball->OnBallShoot();
        EXPECT_TRUE(kicker.root->CompareTag("Player")) << "only the carrier control retags at its release";
        // Counted from the kick, the checks fall at 0.95, 1.05, 2.90 and 3.05 s, one pair around
        // each deadline.
        RunSeconds(0.95);
        EXPECT_FALSE(kicker.catcher->IsEnabled());
        RunSeconds(0.1);
        EXPECT_EQ(kicker.catcher->IsEnabled(), c.receivesAfterASecond);
        EXPECT_EQ(kicker.movement->IsEnabled(), !c.receivesAfterASecond) << "only MakeNpc switches it off";
        RunSeconds(1.85);
        EXPECT_TRUE(kickerObject);
        RunSeconds(0.15);
        EXPECT_FALSE(kickerObject) << "removed 3 s after the kick";
        EXPECT_TRUE(mateB.root) << "a receiver who never carried stays";
    }
}

TEST_F(Roles, ACatchMakesTheReceiverTheCarrierAndShowsHisObjects) {
    auto* arrow = SceneObject::Create("Carrier Arrow");
    arrow->SetActive(false);
    mateA.roles->onBecomingPlayerActivatedObjects.emplace_back(arrow);
    LevelSystem::SceneLoadedAsync.Invoke();
    // Lets the receivers get their role first, which switches the detector on; otherwise finding
    // it off after the catch would prove nothing.
    RunSeconds(1.1);
    ball.ball->OnBallShoot();
    // No frame runs between the catch and the checks, so the whole change of role has to happen
    // inside this call.
    mateA.catcher->CatchingTheBall(ball.ball);
    EXPECT_TRUE(IsCarrier(mateA));
    EXPECT_TRUE(mateA.roles->HasPossessedBall());
    EXPECT_TRUE(arrow->IsActiveSelf());
    EXPECT_FALSE(mateA.detector->sceneObject().IsActiveSelf()) << "the receiver's sensors go with the role";
    EXPECT_FALSE(mateA.catchTrigger->sceneObject().IsActiveSelf());
}

} // namespace
