// The tutorial level's hints: volumes ask for them in order, the pass and shot hints slow time
// whatever the charge, only the carrier counts, and a won tutorial stays over (saved).
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/UIRect.h"
#include "game/foundation/SaveSystem.h"
#include "game/match/GameManager.h"
#include "game/match/TutorialGesture.h"
#include "game/match/TutorialManager.h"
#include "game/match/TutorialTrigger.h"
#include "game/player/Ball.h"
#include "game/presentation/SlowMo.h"
#include "support/EngineTest.h"
#include "support/MatchShell.h"

#include <string>
#include <vector>

using namespace engine;
using namespace Vantoro;

namespace {

// Moves a tagged runner through trigger volumes placed along z and reads what the TutorialManager
// does with the states they ask for. Entering a volume passes its state to the manager, which
// switches hint objects and, for the pass and goal hints, has SlowMo lower the time scale. The
// outcome is read from the hints' active flags, the global time scale and the recorded "tutorial"
// trace. MakeManager has to run before Shown, because it creates the three hint objects.
class Tutorial : public testing_support::EngineTest {
protected:
    GameManager* gm = nullptr;
    SlowMo* slowMo = nullptr;
    SceneObject *dodge = nullptr, *pass = nullptr, *goal = nullptr;
    SceneObject* runner = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        Paths::SetPersistentDataPath(TempDir());
        // The store is reset after the path points to the new folder, so a tutorial finished in an
        // earlier test does not count as finished here.
        CommonUI::SaveSystem::ResetForTests();
        gm = testing_support::MakeMatchController();
        slowMo = SceneObject::Create("Slow Motion")->AddComponent<SlowMo>();
        runner = SceneObject::Create("Footballer");
        runner->SetTag("Player");
        runner->AddComponent<Rigidbody>()->isKinematic = true;
        runner->AddComponent<SphereCollider>()->radius = 0.3f;
        // Ten units before the volume at z 0, so that no trigger fires until a test moves the
        // runner.
        runner->transform().SetPosition({0, 1, -10});
        RunFrames(1);
    }
    void TearDown() override {
        // The time scale is global and a test may end in slow motion; the next one would then
        // start slowed.
        Time::SetTimeScale(1);
        EngineTest::TearDown();
        CommonUI::SaveSystem::ResetForTests();
    }
    // The hints are created active, so that hiding them is left to the manager. A second call
    // makes a new set and points dodge, pass and goal at it, so Shown then reads the new hints.
    TutorialManager* MakeManager() {
        dodge = SceneObject::Create("Dodge Hint");
        pass = SceneObject::Create("Pass Hint");
        goal = SceneObject::Create("Goal Hint");
        auto* holder = SceneObject::Create("Tutorial");
        holder->SetActive(false); // fields are set before creation, as a scene file does
        auto* manager = holder->AddComponent<TutorialManager>();
        manager->dodgeUIObject = dodge;
        manager->passingUIObject = pass;
        manager->goalingUIObject = goal;
        holder->SetActive(true);
        RunFrames(1);
        return manager;
    }
    // The box is centred at the runner's height and is 1 deep: a volume at z 10 reaches from 9.5
    // to 10.5. With the volumes 10 apart, the runner is in one at a time.
    void Volume(float z, TutorialState state, bool active = true) {
        auto* o = SceneObject::Create("Volume");
        o->transform().SetPosition({0, 1, z});
        auto* box = o->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {14, 3, 1};
        auto* trigger = o->AddComponent<TutorialTrigger>();
        trigger->tutorialState = state;
        trigger->activeState =
            active ? TutorialTrigger::ActiveState::Active : TutorialTrigger::ActiveState::Inactive;
    }
    /// Puts the runner in the volume at `z` and out again.
    void RunThrough(float z) {
        // Game time, so that physics steps come under slow motion too.
        runner->transform().SetPosition({0, 1, z});
        RunSeconds(0.05);
        // Two units on, the runner's 0.3 sphere is clear of the box, which ends 0.5 past its
        // centre. Leaving it makes a later RunThrough at the same z a new entry.
        runner->transform().SetPosition({0, 1, z + 2});
        RunSeconds(0.05);
    }
    // The states in the order the manager recorded them. A repeated request that it ignores adds
    // no entry, so the list shows more than the hints alone can.
    std::vector<std::string> States() const {
        std::vector<std::string> out;
        for (const auto& e : rec.TraceOf("tutorial"))
            out.push_back(e["state"]);
        return out;
    }
    std::vector<bool> Shown() const { return {dodge->IsActiveSelf(), pass->IsActiveSelf(), goal->IsActiveSelf()}; }
};

TEST_F(Tutorial, VolumesShowTheHintsInOrderAndAnInactiveOneHidesThem) {
    MakeManager();
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false})) << "authored visible, hidden at creation";
    Volume(0, TutorialState::Dodge);
    Volume(10, TutorialState::Pass);
    Volume(20, TutorialState::None, false);
    Volume(30, TutorialState::Goaling);
    Volume(40, TutorialState::Goaling, false); // inactive asks for none, whatever its state says

    RunThrough(0);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "the dodge hint does not slow the game";
    RunThrough(10);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false})) << "a new hint does not hide the last one";
    EXPECT_FLOAT_EQ(Time::timeScale(), slowMo->slowMoTimeScale);
    Ball::onBallShot.Invoke(); // the pass ends the slow motion
    RunThrough(20);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
    RunThrough(30);
    // The goal hint stands alone because the inactive volume at z 20 hid the first two; straight
    // after the pass volume they would still be showing.
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
    EXPECT_FLOAT_EQ(Time::timeScale(), slowMo->slowMoTimeScale);
    RunThrough(40);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
    // Five volumes give five entries, and the last is "None" although that volume carries Goaling.
    EXPECT_EQ(States(), (std::vector<std::string>{"Dodge", "Pass", "None", "Goaling", "None"}));
}

TEST_F(Tutorial, APassVolumeEnteredTwiceShowsAndSlowsOnce) {
    MakeManager();
    Volume(0, TutorialState::Pass);
    RunThrough(0);
    // Ends the slow motion of the first entry, so that a second slowdown would show up as a time
    // scale below 1.
    Ball::onBallShot.Invoke();
    ASSERT_FLOAT_EQ(Time::timeScale(), 1.0f);
    RunThrough(0);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(States(), std::vector<std::string>{"Pass"});
}

TEST_F(Tutorial, ThePassHintSlowsTimeEvenWithAnEmptyCharge) {
    auto* manager = MakeManager();
    slowMo->DoSlowMoShoot();
    // Uses up the charge first. The two asserts after it make sure that it is empty and that time
    // runs normally again, or the rest would prove nothing about an empty charge.
    RunSeconds(5.1); // the whole charge
    ASSERT_LE(slowMo->RemainingSlowMo(), 0.0f);
    ASSERT_FLOAT_EQ(Time::timeScale(), 1.0f);
    slowMo->DoSlowMoShoot();
    ASSERT_FLOAT_EQ(Time::timeScale(), 1.0f) << "an aim is refused";
    // The charge is as empty as when the aim was refused, so the slowdown that follows shows that
    // the hint does not depend on it.
    manager->SetTutorialState(TutorialState::Pass);
    EXPECT_FLOAT_EQ(Time::timeScale(), slowMo->slowMoTimeScale);
    RunFrames(1); // with nothing left the next frame's drain ends it
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(Tutorial, OnlyTheCarrierCountsAndAVolumeWithoutManagerIsHarmless) {
    Volume(0, TutorialState::Dodge);
    RunThrough(0); // no manager yet: a warning, nothing else
    EXPECT_TRUE(rec.Logged("no TutorialManager"));
    // The volume made before the manager is used again below, so it has to look for the manager on
    // entry and not keep the result of its first search.
    MakeManager();
    // Only the tag changes between the two runs; the same runner and volume give no hint as "NPC"
    // and the dodge hint as "Player".
    runner->SetTag("NPC");
    RunThrough(0);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
    runner->SetTag("Player");
    RunThrough(0);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
}

TEST_F(Tutorial, AGoalFinishesTheTutorialForGoodAndALossOnlyHidesTheHints) {
    auto* manager = MakeManager();
    manager->SetTutorialState(TutorialState::Dodge);
    // A loss hides the hints but must not store the finished flag, or a retry would come without
    // them.
    gm->GameConditionHandler(GameStates::PlayerHitObstacle);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(TutorialManager::IsTutorialFinished()) << "a lost tutorial teaches again on the retry";

    // The lost match is over and would not take the goal, so the winning half gets a new
    // controller, and with it an empty save folder.
    TearDown();
    SetUp();
    manager = MakeManager();
    manager->SetTutorialState(TutorialState::Goaling);
    gm->PlayerGoaled();
    EXPECT_TRUE(TutorialManager::IsTutorialFinished());
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));

    // The next play of the level (a fresh scene, the save store read back from its file).
    engine::Destroy(&manager->sceneObject());
    RunFrames(1);
    // The save folder stays the same while the loaded store is dropped, so the finished flag can
    // only come back from the file.
    CommonUI::SaveSystem::ResetForTests();
    // The Goaling hint slowed time before the goal. Setting the scale to 1 here means that the
    // last check sees only what the new manager does.
    Time::SetTimeScale(1);
    manager = MakeManager();
    EXPECT_FALSE(manager->IsTutorialOn());
    for (auto state : {TutorialState::Dodge, TutorialState::Pass, TutorialState::Goaling})
        manager->SetTutorialState(state);
    // With the tutorial finished the manager turns down all three states: no hint appears, and
    // neither Pass nor Goaling slows time.
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(Tutorial, TheGestureSlidesOnRealTimeAndFadesAtTheEnds) {
    auto* o = SceneObject::Create("Hand");
    auto* rect = o->AddComponent<UIRect>();
    auto* gesture = o->AddComponent<TutorialGesture>();
    gesture->from = {0, 0};
    gesture->to = {0, -200};
    EXPECT_EQ(gesture->PositionAt(0.1f), Vector2(0, 0)) << "rests on the press first";
    EXPECT_EQ(gesture->PositionAt(0.8f), Vector2(0, -200));
    // The hand is still faint at 0.02 and fully opaque by 0.5, so it fades in while it rests on
    // the press.
    EXPECT_LT(gesture->AlphaAt(0.02f), 0.5f);
    EXPECT_FLOAT_EQ(gesture->AlphaAt(0.5f), 1.0f);
    gesture->pingPong = true;
    // Going there and back puts the far end at 0.5, where the one-way slide is only about
    // half-way.
    EXPECT_EQ(gesture->PositionAt(0.5f), Vector2(0, -200));
    EXPECT_EQ(gesture->PositionAt(0.0f), Vector2(0, 0));
    // Slow motion does not slow the picture down.
    gesture->pingPong = false;
    gesture->period = 1;
    o->SetActive(false);
    o->SetActive(true);
    Time::SetTimeScale(0.18f);
    RunFrames(30); // half a real second: half-way down, though little game time passed
    // Half a real second at scale 0.18 is only 0.09 seconds of game time, at which the hand would
    // still rest at y 0. A y between -80 and -150 on the way to -200 is therefore reached only on
    // real time.
    EXPECT_LT(rect->anchoredPosition.y, -80.0f);
    EXPECT_GT(rect->anchoredPosition.y, -150.0f);
}

} // namespace
