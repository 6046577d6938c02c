// The camera director without a window: which virtual camera is live, how the main camera gets from
// one to the next, following and looking with damping, and the noise channel.
#include "engine/director/CameraDirector.h"
#include "engine/render/Camera.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Puts a director on the main camera, gives it virtual cameras with chosen poses and priorities,
// and reads the result from the main camera's transform. Changes are picked up when a frame runs,
// so the tests set something, run frames and then check. Frames pass at 60 to the second, so frame
// counts stand for blend and damping times. The last test drives a loaded scene in place of
// hand-made cameras.
class Director : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Fixes the middle of the screen at (540, 960), which the look-at test compares with.
        Screen::SetSize(1080, 1920);
        SceneObject* o = SceneObject::Create("Main Camera");
        o->SetTag("MainCamera");
        camera = o->AddComponent<Camera>();
        director = o->AddComponent<CameraDirector>();
    }

    // Makes a virtual camera on an object of its own, whose transform holds the pose. The priority
    // is written straight into the field, so among equal ones the order of enabling decides.
    VirtualCamera* Virtual(const char* name, int priority, Vector3 position, Vector3 euler = {}) {
        SceneObject* o = SceneObject::Create(name);
        o->transform().SetPosition(position);
        o->transform().SetRotation(Quaternion::Euler(euler));
        auto* v = o->AddComponent<VirtualCamera>();
        v->priority = priority;
        return v;
    }

    Vector3 CameraPosition() const { return camera->transform().position(); }

    Camera* camera = nullptr;
    CameraDirector* director = nullptr;
};

TEST_F(Director, TheHighestPriorityIsLiveAndTheFirstOneIsTakenWithoutABlend) {
    Virtual("Low", 1, {0, 1, 0});
    // Created between the other two, so being enabled first or last cannot explain why it wins.
    VirtualCamera* high = Virtual("High", 10, {5, 2, -3}, {20, 30, 0});
    Virtual("Middle", 5, {9, 9, 9});
    RunFrames(1);
    EXPECT_EQ(director->ActiveVirtualCamera(), high);
    EXPECT_FALSE(director->IsBlending());
    EXPECT_EQ(CameraPosition(), Vector3(5, 2, -3));
    EXPECT_EQ(camera->transform().rotation(), Quaternion::Euler(20, 30, 0));
}

TEST_F(Director, OnATieTheCameraEnabledOrRaisedLastWins) {
    VirtualCamera* a = Virtual("A", 10, {1, 0, 0});
    VirtualCamera* b = Virtual("B", 10, {2, 0, 0});
    RunFrames(1);
    EXPECT_EQ(director->ActiveVirtualCamera(), b) << "enabled last";
    a->SetPriority(10);
    RunFrames(1);
    EXPECT_EQ(director->ActiveVirtualCamera(), a) << "re-prioritised last, same value";
    // Priorities written straight into the field count from the frame they are noticed.
    b->priority = 1;
    // This frame lets the director notice the 1. Without it, going from 10 to 1 and back to 10
    // would look like no change, and the tie would stay with a.
    RunFrames(1);
    b->priority = 10;
    RunFrames(1);
    EXPECT_EQ(director->ActiveVirtualCamera(), b);
    b->sceneObject().SetActive(false);
    RunFrames(1);
    EXPECT_EQ(director->ActiveVirtualCamera(), a) << "a disabled camera is never live";
    b->sceneObject().SetActive(true);
    // Enabling b again makes it the last one enabled, so it wins the tie at 10 once more.
    RunFrames(1);
    EXPECT_EQ(director->ActiveVirtualCamera(), b);
}

TEST_F(Director, ABlendEasesFromTheOldPoseAndEndsExactlyOnTheNewCamera) {
    director->blendTime = 1.0f;
    VirtualCamera* from = Virtual("From", 10, {0, 0, 0}, {0, 0, 0});
    VirtualCamera* to = Virtual("To", 1, {10, 4, 0}, {0, 90, 0});
    (void)from;
    // Makes From live first. Without this frame To would be the first camera seen, and that one is
    // taken without a blend.
    RunFrames(1);
    to->SetPriority(20);
    RunFrames(1); // the switch is seen here: blend time starts
    EXPECT_TRUE(director->IsBlending());
    EXPECT_EQ(director->ActiveVirtualCamera(), to);
    float early = CameraPosition().x;
    // With the frame above this makes 30 of the 60 frames in a one-second blend, so x should be
    // near half of 10.
    RunFrames(29);
    float half = CameraPosition().x;
    EXPECT_GT(early, 0.0f);
    // A linear blend would already be at 10 / 60, about 0.17, so the limit tells an eased start
    // from a steady one.
    EXPECT_LT(early, 0.1f) << "ease in: barely moving at first";
    EXPECT_NEAR(half, 5.0f, 0.3f) << "ease in-out is half way at half time";
    RunFrames(30);
    EXPECT_FALSE(director->IsBlending());
    EXPECT_EQ(CameraPosition(), Vector3(10, 4, 0));
    EXPECT_EQ(camera->transform().rotation(), Quaternion::Euler(0, 90, 0));
    EXPECT_NEAR(director->BlendProgress(), 1.0f, 1e-6f);
}

TEST_F(Director, AnInterruptedBlendSetsOffFromWhereTheCameraIs) {
    Virtual("A", 10, {0, 0, 0});
    VirtualCamera* b = Virtual("B", 1, {10, 0, 0});
    VirtualCamera* c = Virtual("C", 1, {0, 0, 10});
    RunFrames(1);
    b->SetPriority(20);
    RunFrames(30);
    Vector3 midway = CameraPosition();
    c->SetPriority(30);
    RunFrames(1);
    // Starting the new blend from B's own pose would throw the camera to x = 10; the small limit
    // leaves room for one eased frame away from the midway point.
    EXPECT_LT(Vector3::Distance(CameraPosition(), midway), 0.05f)
        << "no jump when the target changes mid-blend";
    // This test keeps the director's default blend time, and 1.1 s has to outlast it.
    RunSeconds(1.1);
    EXPECT_EQ(CameraPosition(), Vector3(0, 0, 10));
}

TEST_F(Director, WhatBothViewsLookAtStaysInFrameThroughTheBlend) {
    SceneObject* box = SceneObject::Create("Box");
    box->transform().SetPosition({0, 0.5f, 0});
    VirtualCamera* near = Virtual("Near", 10, {-4, 5, -12});
    // Blending position and rotation apart would lose the box. Half way along a straight line, at
    // (-15, 14.5, -25), the box lies at a yaw of about 31 degrees, while the yaws of the two
    // views, 18 and 34, average about 26.
    VirtualCamera* wide = Virtual("Wide", 1, {-26, 24, -38});
    for (VirtualCamera* v : {near, wide}) {
        v->lookAt = &box->transform();
        // Without damping both views aim straight at the box, so an offset on screen can come from
        // the blend alone.
        v->lookAtDamping = 0;
    }
    RunFrames(1);
    wide->SetPriority(20);
    for (int i = 0; i < 60; ++i) {
        RunFrames(1);
        Vector3 p = camera->WorldToScreenPoint(box->transform().position());
        // Checked on each frame of the blend, since a drift in the middle would be gone again at
        // the end.
        ASSERT_NEAR(p.x, 540, 0.5f) << "frame " << i;
        ASSERT_NEAR(p.y, 960, 0.5f) << "frame " << i;
    }
    EXPECT_FALSE(director->IsBlending());
}

TEST_F(Director, CutAndZeroBlendTimeSwitchAtOnce) {
    // Two separate ways to switch at once: Cut must ignore its blend time of 1 s, and the easing
    // style must cope with a time of zero.
    for (auto [style, time] :
         {std::pair{CameraBlendStyle::Cut, 1.0f}, std::pair{CameraBlendStyle::EaseInOut, 0.0f}}) {
        director->blendStyle = style;
        director->blendTime = time;
        VirtualCamera* a = Virtual("A", 10, {0, 0, 0});
        VirtualCamera* b = Virtual("B", 1, {7, 0, 0});
        RunFrames(1);
        b->SetPriority(20);
        RunFrames(1);
        EXPECT_FALSE(director->IsBlending());
        EXPECT_EQ(CameraPosition(), Vector3(7, 0, 0));
        // Both go before the next round; otherwise this round's B, at priority 20, would outrank
        // the new A.
        World::Get().RemoveNow(&a->sceneObject());
        World::Get().RemoveNow(&b->sceneObject());
    }
}

TEST_F(Director, FollowKeepsTheOffsetWithDampingAndStaysPutWithoutATarget) {
    SceneObject* ball = SceneObject::Create("Ball");
    VirtualCamera* v = Virtual("Follow", 10, {0, 0, 0});
    v->follow = &ball->transform();
    v->followOffset = {0, 3, -6};
    v->followDamping = {0.5f, 0.5f, 0.5f};
    v->lookAt = &ball->transform();
    v->lookAtDamping = 0;
    RunFrames(1);
    // The camera was placed at the origin, so reaching the full offset in one frame shows that
    // damping is skipped at the start.
    EXPECT_EQ(CameraPosition(), Vector3(0, 3, -6)) << "a camera snaps to its target when it starts";
    ball->transform().SetPosition({10, 0, 0});
    RunFrames(1);
    float lag = CameraPosition().x;
    EXPECT_GT(lag, 0.0f);
    EXPECT_LT(lag, 5.0f) << "damped: it trails the target";
    RunSeconds(0.5);
    EXPECT_NEAR(CameraPosition().x, 10.0f, 0.1f) << "within 1% after the damping time";
    Vector3 toBall = (ball->transform().position() - CameraPosition()).Normalized();
    // A dot product of 0.9999 allows an error of about 0.8 degrees.
    EXPECT_GT(Vector3::Dot(camera->transform().forward(), toBall), 0.9999f) << "looks at the target";
    // Clearing the target: the camera holds where it is while the ball goes on.
    v->follow.Reset();
    v->lookAt.Reset();
    Vector3 held = CameraPosition();
    // A long way off, so that any leftover following would move the camera visibly.
    ball->transform().SetPosition({40, 0, 30});
    RunFrames(10);
    EXPECT_EQ(CameraPosition(), held);
}

TEST_F(Director, FollowInTargetSpaceTurnsWithTheTarget) {
    SceneObject* runner = SceneObject::Create("Runner");
    VirtualCamera* v = Virtual("Follow", 10, {0, 0, 0});
    v->follow = &runner->transform();
    v->followSpace = FollowSpace::Target;
    v->followOffset = {0, 2, -5};
    v->followDamping = {0, 0, 0};
    runner->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    RunFrames(1);
    // A yaw of 90 takes +z to +x, so the offset's -5 along z becomes -5 along x and the height of
    // 2 stays. With a world-space offset the camera would be at (0, 2, -5).
    EXPECT_EQ(CameraPosition(), Vector3(-5, 2, 0)) << "behind a runner facing +x";
}

TEST_F(Director, ZeroNoiseAmplitudeHoldsStillAndAGainShakesAroundThePose) {
    VirtualCamera* v = Virtual("Shaky", 10, {1, 2, 3}, {10, 20, 0});
    v->noise.profile.positionAmplitude = {0.4f, 0.4f, 0.4f};
    v->noise.profile.rotationAmplitude = {2, 2, 2};
    // The amplitudes and the frequency gain stay non-zero, so the zero gain alone has to silence
    // the noise.
    v->noise.amplitudeGain = 0;
    v->noise.frequencyGain = 3;
    RunFrames(1);
    Vector3 rest = CameraPosition();
    Quaternion restRotation = camera->transform().rotation();
    for (int i = 0; i < 60; ++i) {
        RunFrames(1);
        ASSERT_EQ(CameraPosition(), rest);
        ASSERT_EQ(camera->transform().rotation(), restRotation);
    }
    v->noise.amplitudeGain = 1.2f;
    float farthest = 0;
    float turned = 0;
    for (int i = 0; i < 60; ++i) {
        RunFrames(1);
        // Keeps the largest shift over a second, because noise may pass close to zero on any one
        // frame.
        farthest = Mathf::Max(farthest, Vector3::Distance(CameraPosition(), rest));
        turned = Mathf::Max(turned, Quaternion::Angle(camera->transform().rotation(), restRotation));
    }
    EXPECT_GT(farthest, 0.01f);
    // Each axis may reach 0.4 * 1.2 = 0.48; all three at once give 0.48 * sqrt(3), about 0.83, and
    // the last factor adds a tenth of slack.
    EXPECT_LE(farthest, 0.4f * 1.2f * Mathf::Sqrt(3.0f) * 1.1f) << "bounded by amplitude times gain";
    EXPECT_GT(turned, 0.05f);
    EXPECT_EQ(v->sceneObject().transform().position(), Vector3(1, 2, 3))
        << "noise never moves the virtual camera";
    // Silenced again (the frequency gain may stay): still at once.
    v->noise.amplitudeGain = 0;
    RunFrames(1);
    EXPECT_EQ(CameraPosition(), rest);
}

TEST_F(Director, TheDemoSceneSwitchesCamerasEveryFourSeconds) {
    ASSERT_TRUE(SceneManager::LoadFirstScene("Render Demo"));
    // Removed before the first frame, so that Camera::main finds the scene's camera. From here on
    // the test must use main and d, as the fixture's camera and director go with the object.
    World::Get().RemoveNow(&camera->sceneObject()); // the scene brings its own main camera
    RunFrames(1);
    Camera* main = Camera::main();
    ASSERT_NE(main, nullptr);
    auto* d = main->GetComponent<CameraDirector>();
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->ActiveVirtualCamera(), nullptr);
    std::string first = d->ActiveVirtualCamera()->sceneObject().name();
    // Just past the switch at four seconds, so the blend to the next camera is still under way.
    RunSeconds(4.1);
    EXPECT_NE(d->ActiveVirtualCamera()->sceneObject().name(), first);
    EXPECT_TRUE(d->IsBlending());
    // Once the blend is over the wide view (no noise) has the red box in the middle of the screen.
    RunSeconds(2.0);
    EXPECT_FALSE(d->IsBlending());
    Vector3 box = main->WorldToScreenPoint(World::Get().Find("Red Box")->transform().position());
    EXPECT_NEAR(box.x, Screen::width() * 0.5f, 0.5f);
    EXPECT_NEAR(box.y, Screen::height() * 0.5f, 0.5f);
    // A little over eight seconds in all, so the second switch has happened and the first camera
    // is live again.
    RunSeconds(2.0);
    EXPECT_EQ(d->ActiveVirtualCamera()->sceneObject().name(), first);
    EXPECT_EQ(rec.CountLogs(LogLevel::Error), 0);
}

} // namespace
