// The final-shoot hint lasts while the game is slowed and until the ball is shot.
#include "engine/core/Time.h"
#include "game/match/FinalShootUIController.h"
#include "game/player/Ball.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace Vantoro;

namespace {

// Gives each test a hint object with its controller. The hint's visibility and its subscription to
// the static shot event are expected to change together.
class FinalShootHint : public testing_support::EngineTest {
protected:
    SceneObject* hint = nullptr;
    FinalShootUIController* controller = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        hint = SceneObject::Create("Final Shoot");
        controller = hint->AddComponent<FinalShootUIController>();
    }
    void TearDown() override {
        // The time scale is static and would carry over into the next test.
        Time::SetTimeScale(1);
        EngineTest::TearDown();
    }
    bool Subscribed() const {
        return Ball::onBallShot.Contains(controller, &FinalShootUIController::DisableFinalShootUIOnBallShoot);
    }
};

TEST_F(FinalShootHint, StaysWhileSlowedAndGoesWithTheShotOrNormalSpeed) {
    struct Case {
        // Any slowed speed keeps the hint, even a full stop, while 0.99995 already counts as
        // normal.
        const char* name;
        float timeScale;
        bool shot;
        bool visible;
    } cases[] = {
        {"slowed", 0.18f, false, true},       {"slowed, then the shot", 0.18f, true, false},
        {"normal speed", 1.0f, false, false}, {"nearly normal speed", 0.99995f, false, false},
        {"stopped", 0.0f, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the fixture's objects by hand, so that a hint hidden by one case doesn't carry
        // over into the next.
        TearDown();
        SetUp();
        // Set before the first frame runs, or the controller would see normal speed and hide the
        // hint.
        Time::SetTimeScale(c.timeScale);
        RunFrames(3);
        if (c.shot) Ball::onBallShot.Invoke();
        RunFrames(1);
        EXPECT_EQ(hint->IsActiveSelf(), c.visible);
        EXPECT_EQ(Subscribed(), c.visible) << "listens only while shown";
    }
}

TEST_F(FinalShootHint, ShownAgainItListensAgain) {
    Ball::onBallShot.Invoke();
    // No frame has run since the shot, so the handler itself must have hidden the hint.
    EXPECT_FALSE(hint->IsActiveSelf());
    Time::SetTimeScale(0.18f);
    hint->SetActive(true);
    EXPECT_TRUE(Subscribed());
    // Counted relative to now, so other listeners of the event don't matter.
    const size_t handlers = Ball::onBallShot.Count();
    World::Get().Destroy(hint);
    RunFrames(1);
    EXPECT_EQ(Ball::onBallShot.Count(), handlers - 1) << "the static event keeps nothing of a destroyed hint";
}

} // namespace
