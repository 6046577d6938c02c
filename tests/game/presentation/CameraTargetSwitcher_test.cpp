// The follow camera on the ball's owner: owner changes, the ball leaving the play zone, and the
// subscriptions' lifetime.
#include "game/presentation/CameraTargetSwitcher.h"

#include "game/match/GameManager.h"
#include "game/player/Ball.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace Vantoro;

// Named, not anonymous: the test files compile in batches and their helpers must not clash.
namespace camera_target_switcher_test {

/// Walks its object along z each frame, like a running footballer.
struct Runner : Component {
    // Units per second, so 0.1 units a frame at 60 frames a second.
    float speed = 6;
    void OnUpdate() override { transform().Translate({0, 0, speed * Time::deltaTime()}, Space::World); }
};

// Sets up a switcher beside a virtual camera, a player that runs along z and a mate that stands
// still at (4, 0, 20). The tests raise the ball and match events by hand and watch which target
// the camera follows.
class FollowTarget : public testing_support::EngineTest {
protected:
    GameManager* gm = nullptr;
    CameraTargetSwitcher* switcher = nullptr;
    VirtualCamera* cam = nullptr;
    Transform* player = nullptr;
    Transform* mate = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        gm = SceneObject::Create("Game Manager")->AddComponent<GameManager>();
        SceneObject* o = SceneObject::Create("Follow Camera");
        cam = o->AddComponent<VirtualCamera>();
        cam->followOffset = {0, 3, -6};
        // Without damping the camera reaches target plus offset within the frame, which makes
        // exact comparisons possible.
        cam->followDamping = {0, 0, 0};
        switcher = o->AddComponent<CameraTargetSwitcher>();
        player = &SceneObject::Create("Player")->transform();
        player->sceneObject().AddComponent<Runner>();
        mate = &SceneObject::Create("Mate")->transform();
        mate->SetPosition({4, 0, 20});
        RunFrames(1);
    }
};

TEST_F(FollowTarget, TheCameraFollowsEachNewOwner) {
    EXPECT_EQ(switcher->ControlledCamera(), cam);
    Ball::onBallChangeOwner.Invoke(player);
    EXPECT_EQ(cam->follow.Get(), player);
    RunFrames(10);
    // Equality holds although the player moved in this same frame, so the camera must be placed
    // after the runner's update.
    EXPECT_EQ(cam->transform().position(), player->position() + Vector3(0, 3, -6));
    Ball::onBallChangeOwner.Invoke(mate);
    RunFrames(1);
    // The mate's (4, 0, 20) plus the offset (0, 3, -6).
    EXPECT_EQ(cam->transform().position(), Vector3(4, 3, 14));
}

TEST_F(FollowTarget, ALostBallStopsTheCameraAndALaterOwnerMovesItAgain) {
    Ball::onBallChangeOwner.Invoke(player);
    RunFrames(5);
    // Goes through the match controller's state change, so this also covers the step from the
    // state to the event the switcher listens to.
    gm->GameConditionHandler(GameStates::BallOutOfPlayZone);
    EXPECT_FALSE(cam->follow);
    const Vector3 held = cam->transform().position();
    RunFrames(30);
    // The camera stood 6 behind the player when it was held. In 30 frames the player runs about 3
    // units, so a gap of more than 2 proves there was movement the camera did not follow.
    EXPECT_GT(player->position().z, held.z + 6 + 2) << "the old owner ran on";
    EXPECT_EQ(cam->transform().position(), held);
    Ball::onBallChangeOwner.Invoke(player);
    RunFrames(1);
    EXPECT_EQ(cam->transform().position(), player->position() + Vector3(0, 3, -6));
}

TEST_F(FollowTarget, ADisabledSwitcherIgnoresBothEventsUntilEnabledAgain) {
    Ball::onBallChangeOwner.Invoke(player);
    switcher->SetEnabled(false);
    Ball::onBallChangeOwner.Invoke(mate);
    gm->onBallOutOfPlayZone.Invoke();
    // Neither the mate nor the lost ball got through: the player set before disabling is still the
    // target.
    EXPECT_EQ(cam->follow.Get(), player);
    switcher->SetEnabled(true);
    Ball::onBallChangeOwner.Invoke(mate);
    EXPECT_EQ(cam->follow.Get(), mate);
    gm->onBallOutOfPlayZone.Invoke();
    EXPECT_FALSE(cam->follow);
}

TEST_F(FollowTarget, WithoutAVirtualCameraOnItsObjectItSaysSoAndTheEventsGoOn) {
    auto* lone = SceneObject::Create("Lone")->AddComponent<CameraTargetSwitcher>();
    RunFrames(1);
    EXPECT_TRUE(rec.Logged("needs a virtual camera"));
    EXPECT_EQ(lone->ControlledCamera(), nullptr);
    // Both switchers share this static event, so the one without a camera must not keep the other
    // from reacting.
    Ball::onBallChangeOwner.Invoke(mate);
    EXPECT_EQ(cam->follow.Get(), mate);
    gm->onBallOutOfPlayZone.Invoke();
    EXPECT_FALSE(cam->follow);
}

} // namespace camera_target_switcher_test
