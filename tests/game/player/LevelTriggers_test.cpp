// The small level triggers, each with the one tag it reacts to: the goal line (once), the goal's net
// trigger, the shooting point, the rings of the steered ball and the gates that start and end it,
// and the general tag trigger.
#include "engine/render/MeshRenderer.h"
#include "game/player/BallInputMover.h"
#include "game/player/GoalTrigger.h"
#include "game/player/Ring.h"
#include "game/player/ShootingPoint.h"
#include "game/player/SoccerGate.h"
#include "game/player/SteeredBallGate.h"
#include "game/player/TagTriggerEvent.h"
#include "game/player/support/TestFootballers.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace Vantoro;
using namespace test_footballers;

namespace {

// Runs a match whose goal and final-shot events are written to the journal in the order they
// arrive. A test places a trigger with Trigger, sends a tagged object through it with Pass, then
// checks the journal, the tags or the components it changed.
class LevelTriggers : public testing_support::EngineTest {
protected:
    GameManager* gm = nullptr;
    std::vector<std::string> journal;

    void SetUp() override {
        EngineTest::SetUp();
        // Set before MakeMatch, so the temporary directory is already the persistent data path
        // when the match objects are created.
        Paths::SetPersistentDataPath(TempDir());
        gm = MakeMatch();
        gm->onPlayerHasGoaled.AddListener(this, std::function<void()>([this] { journal.push_back("goal"); }));
        gm->onPlayerHasShotTheFinalShot.AddListener(
            this, std::function<void()>([this] { journal.push_back("final"); }));
    }
    // Puts T on an object with a trigger box of 4 x 4 x 1 around the given point. At z 100 the box
    // spans z 99.5 to 100.5 and two units to either side in x, which is why tests with a second
    // trigger place it at x 20.
    template <class T> T* Trigger(const char* name, Vector3 at) {
        auto* o = SceneObject::Create(name);
        o->transform().SetPosition(at);
        auto* box = o->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {4, 4, 1};
        return o->AddComponent<T>();
    }
    /// A kinematic ball passed through `at` and back out.
    SceneObject* Pass(const std::string& tag, Vector3 at, SceneObject* ball = nullptr) {
        // Without a ball to reuse, a new one is made. Its body is kinematic, so it stays where the
        // test puts it instead of falling or being pushed.
        if (!ball) {
            ball = SceneObject::Create(tag + " ball");
            ball->AddComponent<Rigidbody>()->isKinematic = true;
            ball->AddComponent<SphereCollider>()->radius = 0.11f;
        }
        // The tag has to be in place before the move, because the trigger looks at it on contact.
        ball->SetTag(tag);
        // Two frames inside let the contact be reported. The move of 10 along z then clears the
        // box, so passing the same ball again counts as a new entry.
        ball->transform().SetPosition(at);
        RunFrames(2);
        ball->transform().SetPosition(at + Vector3(0, 0, 10));
        RunFrames(2);
        return ball;
    }
};

TEST_F(LevelTriggers, TheGoalLineWinsOnceAndOnlyForAShotBall) {
    auto* gate = Trigger<SoccerGate>("Goal Line", {0, 1, 100});
    Pass("Ball", {0, 1, 100});
    Pass("PlayerBall", {0, 1, 100});
    EXPECT_TRUE(journal.empty());
    SceneObject* ball = Pass("ShotBall", {0, 1, 100});
    EXPECT_EQ(journal, std::vector<std::string>{"goal"});
    EXPECT_TRUE(gate->IsPlayerGoaled());
    // Both ways to score twice are tried: the same ball entering again, and a new ball slightly to
    // the side but still inside the box.
    Pass("ShotBall", {0, 1, 100}, ball);
    Pass("ShotBall", {1, 1, 100});
    EXPECT_EQ(journal, std::vector<std::string>{"goal"}) << "a second shot ball reports no second goal";
}

TEST_F(LevelTriggers, TheNetTriggerCallsItsWiringOnceAndSwitchesItselfOff) {
    auto* net = Trigger<GoalTrigger>("Net", {0, 1, 102});
    int calls = 0;
    net->OnCollidedWithBall.listeners.AddListener(
        this, std::function<void(const Value&)>([&](const Value&) { ++calls; }));
    Pass("Ball", {0, 1, 102});
    // A ball with another tag neither calls the wiring nor uses up the trigger.
    EXPECT_TRUE(net->sceneObject().IsActiveSelf());
    Pass("ShotBall", {0, 1, 102});
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(net->sceneObject().IsActiveSelf());
    // The trigger's object is inactive by now, so this ball finds nothing to enter and the count
    // stays at 1.
    Pass("ShotBall", {0, 1, 102});
    EXPECT_EQ(calls, 1);

    auto* unwired = Trigger<GoalTrigger>("Bare Net", {20, 1, 102});
    Pass("ShotBall", {20, 1, 102});
    EXPECT_FALSE(unwired->sceneObject().IsActiveSelf()) << "without wiring it still switches off";
}

TEST_F(LevelTriggers, TheShootingPointSwitchesToTheGoalCameraForAShotBall) {
    Trigger<ShootingPoint>("Shooting Point", {0, 1, 80});
    Pass("Ball", {0, 1, 80});
    Pass("ShotBall", {0, 1, 80});
    // A single entry shows two things: the shot ball raised the event, and the plain ball before
    // it did not.
    EXPECT_EQ(journal, std::vector<std::string>{"final"});
}

TEST_F(LevelTriggers, ARingLightsUpAndCountsForTheSteeredBall) {
    // Built by hand rather than through Trigger, because the ring changes the colour of a
    // MeshRenderer on its own object.
    auto* ringObject = SceneObject::Create("Ring");
    ringObject->transform().SetPosition({0, 2, 50});
    ringObject->AddComponent<MeshRenderer>()->SetColor(Color::white());
    auto* box = ringObject->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {2, 2, 0.5f};
    auto* ring = ringObject->AddComponent<Ring>();
    ring->successMaterial.color = Color(0.1f, 0.9f, 0.2f, 1);

    TestBall ball = MakeBall({0, 2, 0});
    auto* mover = ball.ball->sceneObject().AddComponent<BallInputMover>();
    // The mover stays disabled throughout, so only Pass moves the ball. The ring still counts on
    // it, as the one hit below shows.
    mover->SetEnabled(false);
    Pass("ShotBall", {0, 2, 50}, &ball.ball->sceneObject());
    EXPECT_EQ(mover->RingsHit(), 0);
    EXPECT_EQ(ringObject->GetComponent<MeshRenderer>()->material().color, Color::white());
    Pass("PlayerBall", {0, 2, 50}, &ball.ball->sceneObject());
    EXPECT_EQ(mover->RingsHit(), 1);
    EXPECT_EQ(ringObject->GetComponent<MeshRenderer>()->material().color, ring->successMaterial.color);
}

TEST_F(LevelTriggers, TheSteeredBallGateTakesTheBallOnlyFromItsCarrier) {
    auto* gate = Trigger<SteeredBallGate>("Steered Ball Gate", {0, 1, 30});
    TestBall ball = MakeBall({5, 0.11f, 0});
    auto* mover = ball.ball->sceneObject().AddComponent<BallInputMover>();
    // Starts disabled so that the later check proves the gate switched it on.
    mover->SetEnabled(false);
    TestFootballer runner = MakeFootballer("Footballer 3", {0, 0, 20}, "Player");
    RunFrames(1);
    // Without the ball he just runs through.
    runner.root->transform().SetPosition({0, 0, 30});
    RunFrames(2);
    EXPECT_FALSE(gm->BallIsPlayer);
    EXPECT_FALSE(mover->IsEnabled());

    // Moved back out of the box, so that the next move in is a fresh entry, this time with the
    // ball parented to his holder at local zero. That parenting is what makes him the carrier.
    runner.root->transform().SetPosition({0, 0, 20});
    ball.ball->transform().SetParent(&runner.holder->transform(), false);
    ball.ball->transform().SetLocalPosition(Vector3::zero());
    RunFrames(2);
    // The angle gives the x check below its meaning: a ball that followed the carrier's facing
    // would drift about 0.84 in x for each unit of z.
    runner.root->transform().SetEulerAngles({0, 40, 0}); // turned while steering round something
    runner.root->transform().SetPosition({0, 0, 30});
    RunFrames(2);
    ASSERT_TRUE(gm->BallIsPlayer);
    EXPECT_TRUE(mover->IsEnabled());
    Transform& b = ball.ball->transform();
    // Read after the gate has taken the ball, because the holder's turned position decides the x
    // at which the ball starts. From here on x must not change.
    const float x = b.position().x;
    RunFrames(30);
    EXPECT_EQ(b.parent(), nullptr);
    EXPECT_EQ(ball.ball->sceneObject().tag(), "PlayerBall");
    // Straight down the run at its flight height, whichever way the carrier faced.
    EXPECT_NEAR(b.position().y, gate->flightHeight, 1e-4f);
    EXPECT_NEAR(b.position().x, x, 1e-3f);
    EXPECT_GT(b.position().z, 35);
}

TEST_F(LevelTriggers, TheFinishGateMakesOnlyTheSteeredBallAShot) {
    auto* finish = Trigger<SteeredBallGate>("Steered Ball Finish", {0, 1, 60});
    // With opens false the same component acts as the end of the stretch instead of its start.
    finish->opens = false;
    MakeBall({5, 0.11f, 0});
    // Pass hands the ball back, so the tag can be read after the gate has had its say.
    EXPECT_EQ(Pass("Ball", {0, 1, 60})->tag(), "Ball");
    EXPECT_EQ(Pass("PlayerBall", {0, 1, 60})->tag(), "ShotBall");
    EXPECT_FALSE(gm->BallIsPlayer) << "the finish never starts a stretch";
}

TEST_F(LevelTriggers, ASteeredBallThatDoesNotGoInLosesTheRun) {
    int lost = 0;
    gm->onBallOutOfPlayZone.AddListener(this, std::function<void()>([&] { ++lost; }));
    auto* finish = Trigger<SteeredBallGate>("Steered Ball Finish", {0, 1, 60});
    finish->opens = false;
    MakeBall({5, 0.11f, 0});
    // In: the goal comes in time and nothing is lost afterwards.
    Pass("PlayerBall", {0, 1, 60});
    gm->PlayerGoaled();
    // At 60 frames a second this is 2.5 seconds, to show that the goal has called off the pending
    // loss.
    RunFrames(150);
    EXPECT_EQ(lost, 0);
    // Wide: no goal within the time, the run is lost once.
    gm->isGameOver = false;
    Pass("PlayerBall", {0, 1, 60});
    // Pass has already used four frames, two of them after the ball left the box, so this stops a
    // few frames short of missTime. The next 20 frames carry the clock past it, and the loss falls
    // in between.
    RunFrames(static_cast<int>(finish->missTime * 60) - 10);
    EXPECT_EQ(lost, 0);
    RunFrames(20);
    EXPECT_EQ(lost, 1);
    EXPECT_TRUE(gm->isGameOver);
    // More time passes to show that the loss is not reported again.
    RunFrames(150);
    EXPECT_EQ(lost, 1);
}

TEST_F(LevelTriggers, TheTagTriggerRunsItsCallsForItsTagOnly) {
    auto* t = Trigger<TagTriggerEvent>("Slow Zone", {0, 1, 30});
    t->targetTag = "Player";
    int calls = 0;
    t->onEvent.listeners.AddListener(this, std::function<void(const Value&)>([&](const Value&) { ++calls; }));
    // Pass can give its object whatever tag it likes, so the same ball stands in for a character
    // here.
    Pass("NPC", {0, 1, 30});
    EXPECT_EQ(calls, 0);
    Pass("Player", {0, 1, 30});
    EXPECT_EQ(calls, 1);

    // The target tag is left at its default, and x 20 keeps this box clear of the first one.
    auto* untargeted = Trigger<TagTriggerEvent>("Nothing", {20, 1, 30});
    int none = 0;
    untargeted->onEvent.listeners.AddListener(
        this, std::function<void(const Value&)>([&](const Value&) { ++none; }));
    Pass("Untagged", {20, 1, 30});
    EXPECT_EQ(none, 0) << "an empty target tag matches nothing";
}

} // namespace
