// Slow motion: the charge drains in game time, refills after a pause, stacks shot subscriptions,
// and the final-shoot trigger reacts only to the carrier.
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Slider.h"
#include "game/economy/SliderValueSetter.h"
#include "game/match/GameManager.h"
#include "game/player/Ball.h"
#include "game/presentation/SlowMo.h"
#include "game/presentation/SlowMoTrigger.h"
#include "support/EngineTest.h"
#include "support/MatchShell.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace Vantoro;

namespace {

// Plays through slow motion with a match controller present and measures charge, time scale and
// subscriptions. The charge starts at 5 and drains while aiming, and a cancel or a shot brings the
// time scale back to 1. Durations given in seconds are game time, while frame counts advance even
// when the scale is 0. Since the time scale is global, it is reset after each test.
class SlowMotion : public testing_support::EngineTest {
protected:
    SlowMo* slowMo = nullptr;
    GameManager* gm = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        Paths::SetPersistentDataPath(TempDir());
        gm = testing_support::MakeMatchController();
        slowMo = SceneObject::Create("Slow Motion")->AddComponent<SlowMo>();
        RunFrames(1);
    }
    void TearDown() override {
        Time::SetTimeScale(1);
        EngineTest::TearDown();
    }
};

TEST_F(SlowMotion, AimHeldForTwoGameSecondsLeavesThree) {
    slowMo->DoSlowMoShoot();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.18f);
    RunSeconds(2);
    EXPECT_NEAR(slowMo->RemainingSlowMo(), 3.0f, 0.02f);
}

TEST_F(SlowMotion, EmptyChargeRefusesAndTinyChargeIsCancelledSoon) {
    struct Case {
        float charge;
        bool slows;
    } cases[] = {{0.0f, false}, {0.01f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.charge);
        // Run by hand to give each case a fresh world. The framework's own SetUp and TearDown
        // still surround the test, so the pairs stay balanced.
        TearDown();
        SetUp();
        // SetUp has already created the component with the default charge, so OnCreate must run
        // again to take over this value.
        slowMo->maxSlowMoTime = c.charge;
        // Drain to the wanted charge by starting from it.
        slowMo->OnCreate();
        slowMo->DoSlowMoShoot();
        EXPECT_EQ(Time::timeScale() < 1, c.slows);
        // At a scale of 0.18 one frame is 0.003 game seconds, so a charge of 0.01 is used up in
        // about four frames.
        RunFrames(5);
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    }
}

TEST_F(SlowMotion, CancelWaitsTwoSecondsThenRefillsAtTheRate) {
    slowMo->DoSlowMoShoot();
    RunSeconds(4);
    slowMo->CancelSlowMoShoot();
    const float left = slowMo->RemainingSlowMo();
    EXPECT_NEAR(left, 1.0f, 0.02f);
    RunSeconds(1.9f);
    EXPECT_FLOAT_EQ(slowMo->RemainingSlowMo(), left);
    // 1.9 + 5.1 is 7 seconds since the cancel. Two of them are the pause, and the other five
    // refill at 0.2 a second, adding 1.
    RunSeconds(5.1f);
    EXPECT_NEAR(slowMo->RemainingSlowMo(), left + 0.2f * 5.0f, 0.05f);
    RunSeconds(30);
    EXPECT_GE(slowMo->RemainingSlowMo(), 5.0f);
    // The refill may pass the maximum by the step of its last frame, about 0.2 / 60 = 0.0033,
    // hence the small upper margin.
    EXPECT_LT(slowMo->RemainingSlowMo(), 5.01f);
}

TEST_F(SlowMotion, ShotCancelsEveryStackedRequestAndLeavesNoSubscription) {
    for (int i = 0; i < 3; ++i)
        slowMo->DoSlowMoShoot();
    Ball::onBallShot.Invoke();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    // One shot must clear all three requests, or a later shot would call the cancel again.
    EXPECT_FALSE(Ball::onBallShot.Contains(slowMo, &SlowMo::CancelSlowMoShoot));
}

TEST_F(SlowMotion, TimeScaleZeroFreezesTheChargeAndTheDelay) {
    Time::SetTimeScale(0);
    RunFrames(180); // three real seconds
    EXPECT_FLOAT_EQ(slowMo->RemainingSlowMo(), 5.0f);
    slowMo->maxSlowMoTime = 6; // would refill if the delay had run
    Time::SetTimeScale(1);
    RunSeconds(1);
    // Only one of the two seconds of delay has passed in game time. Had the frozen frames counted,
    // the charge would already be climbing towards 6.
    EXPECT_FLOAT_EQ(slowMo->RemainingSlowMo(), 5.0f);
}

TEST_F(SlowMotion, ChargeEventsDriveTheBar) {
    auto* barObject = SceneObject::Create("Charge Bar");
    auto* slider = barObject->AddComponent<Slider>();
    barObject->AddComponent<SliderValueSetter>()->slider = slider;
    auto* other = SceneObject::Create("Slow Motion 2");
    // Inactive before the component is added, so the new instance does not meet the living one and
    // remove itself.
    other->SetActive(false);
    auto* fresh = other->AddComponent<SlowMo>();
    // Only one instance lives; the bound one takes over once the first is gone.
    engine::Destroy(slowMo);
    RunFrames(1);
    other->SetActive(true);
    // Bound before the next frame, because the initial charge is announced during that frame and a
    // later binding would miss it.
    fresh->onSlowMoChargeInitialization.calls.calls.push_back(
        {barObject, "Vantoro::SliderValueSetter", "OnSliderInitialization", {}, false});
    fresh->onSlowMoRemainingChargeUpdate.calls.push_back(
        {barObject, "Vantoro::SliderValueSetter", "OnSliderUpdate", {}, false});
    RunFrames(1);
    EXPECT_FLOAT_EQ(slider->maxValue, 5.0f);
    EXPECT_FLOAT_EQ(slider->value, 5.0f);
    fresh->DoSlowMoShoot();
    RunSeconds(2.5f);
    EXPECT_NEAR(slider->value, 2.5f, 0.02f);
}

TEST_F(SlowMotion, FinalShootTriggerReactsOnlyToThePlayer) {
    for (const char* tag : {"NPC", "Player"}) {
        SCOPED_TRACE(tag);
        TearDown();
        SetUp();
        auto* area = SceneObject::Create("Final Shoot Area");
        area->AddComponent<BoxCollider>()->isTrigger = true;
        area->AddComponent<SlowMoTrigger>();
        auto* runner = SceneObject::Create("Runner");
        runner->SetTag(tag);
        // Both objects stand at the origin and overlap from the start. A kinematic body takes part
        // in trigger contacts without falling out of the area.
        runner->AddComponent<Rigidbody>()->isKinematic = true;
        runner->AddComponent<BoxCollider>();
        RunFrames(2);
        const bool player = std::string(tag) == "Player";
        EXPECT_EQ(Time::timeScale() < 1, player);
        // SetUp has replaced the controller for this case, so the flag cannot be left over from
        // the previous tag.
        EXPECT_EQ(gm->IsPlayerIsInFinalShootArea, player);
    }
}

} // namespace
