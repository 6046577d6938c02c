// The render-time shaker: its timeline, offsets drawn in one octant and scaled by the curve, held
// offsets, cameras moved only while they draw and put back exactly, stacked shakers, and the render
// notifications held only while something shakes.
#include "game/presentation/CameraShake.h"

#include "engine/core/Time.h"
#include "support/EngineTest.h"
#include "support/Matchers.h"

#include <cmath>

using namespace engine;
using namespace Vantoro;
using ShakeSpace = CameraShake::ShakeSpace;

namespace {

/// Sits on a camera's object and notes where the camera is while it draws.
struct DrawProbe : Component {
    // World positions, one for each draw. Tests clear the list before the frame they want to look
    // at.
    std::vector<Vector3> seen;
    void OnBeforeCameraDraw(Camera& c) override { seen.push_back(c.transform().position()); }
};

/// Drives a shaker with the effect's own elapsed time, as an effect would.
struct Driver : Component {
    // Must be set before the next frame runs, since OnUpdate uses it without a check.
    CameraShake* shake = nullptr;
    float elapsed = 0;
    void OnUpdate() override {
        elapsed += Time::deltaTime();
        shake->DoAnimation(elapsed);
    }
};

// The tolerance is zero on purpose: adding an offset and subtracting it again can leave a rounding
// error, which would build up over many frames.
void ExpectExactly(Vector3 a, Vector3 b) {
    EXPECT_THAT(a, testing_support::Vector3Near(b, 0.0f));
}

// Gives each test one tagged main camera with a probe on it, so the position during the draw can
// be compared with the position after the frame.
class Shaker : public testing_support::EngineTest {
protected:
    Camera* camera = nullptr;
    DrawProbe* probe = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(1080, 1920);
        camera = MakeCamera("Main Camera", nullptr);
        camera->sceneObject().SetTag("MainCamera");
        probe = camera->sceneObject().AddComponent<DrawProbe>();
    }

    // The camera is turned by 10 and 90 degrees so that the same offset lands in different places
    // in world and screen space. A parent is attached without keeping the world pose, so the local
    // values set here hold either way.
    static Camera* MakeCamera(const char* name, Transform* parent) {
        SceneObject* o = SceneObject::Create(name);
        if (parent) o->transform().SetParent(parent, false);
        o->transform().SetLocalPosition({1, 2, 3});
        o->transform().SetLocalRotation(Quaternion::Euler(10, 90, 0));
        return o->AddComponent<Camera>();
    }

    // A shaker moves only the cameras it has fetched, so FetchCameras has to come before
    // DoAnimation. With the defaults that is the main camera.
    CameraShake* MakeShaker(ShakeSpace space = ShakeSpace::World) {
        auto* s = SceneObject::Create("Shaker")->AddComponent<CameraShake>();
        s->shakeSpace = space;
        s->FetchCameras();
        return s;
    }
};

TEST_F(Shaker, ShakesFromTheDelayUntilTheDelayPlusTheDurationAndThenRestsAtZero) {
    CameraShake* s = MakeShaker();
    s->delay = 0.5f;
    s->duration = 1;
    struct Step {
        float time;
        // The start is included and the end is not: with a delay of 0.5 and a duration of 1, time
        // 0.5 shakes and 1.5 no longer does.
        bool shaking;
    } steps[] = {{0.0f, false}, {0.4f, false}, {0.5f, true}, {1.2f, true}, {1.5f, false}, {3.0f, false}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.time);
        s->DoAnimation(step.time);
        EXPECT_EQ(s->IsShaking(), step.shaking);
        EXPECT_EQ(CameraShake::CallbackRegistered(), step.shaking);
        // The render notification has one subscriber while the shaker is active and none before or
        // after.
        EXPECT_EQ(Camera::onPreRender.Count(), step.shaking ? 1u : 0u);
        EXPECT_EQ(s->ShakeVector() == Vector3::zero(), !step.shaking);
    }
}

TEST_F(Shaker, OffsetsStayInOneOctantWithinTheStrengthScaledByTheCurveOverDelayAndShake) {
    CameraShake* s = MakeShaker();
    s->delay = 0.5f;
    s->duration = 1;
    s->shakeStrength = {1, 2, 4};
    struct Case {
        float time;
        float scale; // the default curve falls from 1 to 0 over delay + duration
    } cases[] = {{0.5f, 2.0f / 3}, {1.0f, 1.0f / 3}, {1.25f, 1.0f / 6}};
    // The curve is read at time / (delay + duration). At 0.5 that is 0.5 / 1.5 = 1/3, which leaves
    // a scale of 2/3, so the z strength of 4 gives offsets up to about 2.67.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        Vector3 largest;
        int negative = 0;
        // No shakesDelay is set, so calling again with the same time draws a new offset. That
        // gives 400 samples at one point of the curve.
        for (int i = 0; i < 400; ++i) {
            s->DoAnimation(c.time);
            Vector3 v = s->ShakeVector();
            // One sign is shared by the three axes, so an offset never mixes positive and negative
            // parts.
            EXPECT_TRUE((v.x >= 0 && v.y >= 0 && v.z >= 0) || (v.x <= 0 && v.y <= 0 && v.z <= 0));
            if (v.x < 0) ++negative;
            for (int a = 0; a < 3; ++a)
                largest[a] = std::max(largest[a], std::fabs(v[a]));
        }
        for (int a = 0; a < 3; ++a) {
            EXPECT_LE(largest[a], s->shakeStrength[a] * c.scale + 1e-5f);
            // With evenly spread draws, the chance that all 400 stay below 95 percent of the limit
            // is about one in a billion.
            EXPECT_GT(largest[a], s->shakeStrength[a] * c.scale * 0.95f);
        }
        // An even split gives 200 with a standard deviation of 10, so these limits lie six
        // deviations out.
        EXPECT_GT(negative, 140);
        EXPECT_LT(negative, 260);
    }
}

TEST_F(Shaker, WithAShakesDelayTheOffsetChangesAboutEverySixthFrameAndHoldsBetween) {
    CameraShake* s = MakeShaker();
    s->duration = 10;
    // 0.1 seconds is six frames at 60 a second, so 120 frames bring about 20 changes. The limits
    // of one more or less allow for rounding of the summed time.
    s->shakesDelay = 0.1f;
    auto* d = SceneObject::Create("Effect")->AddComponent<Driver>();
    d->shake = s;
    RunFrames(1);
    std::vector<int> changes;
    Vector3 last = s->ShakeVector();
    for (int frame = 0; frame < 120; ++frame) {
        RunFrames(1);
        // The curve keeps falling between changes, yet the held vector must stay equal. The scale
        // is therefore applied when an offset is drawn, not on each frame.
        if (!(s->ShakeVector() == last)) changes.push_back(frame);
        last = s->ShakeVector();
    }
    ASSERT_GE(changes.size(), 19u);
    ASSERT_LE(changes.size(), 21u);
    for (size_t i = 1; i < changes.size(); ++i) {
        EXPECT_GE(changes[i] - changes[i - 1], 5);
        EXPECT_LE(changes[i] - changes[i - 1], 7);
    }
}

TEST_F(Shaker, TheCameraMovesOnlyWhileItDrawsAndIsPutBackExactly) {
    // Position, rotation and scale all differ from the identity, so an offset applied in the
    // parent's space would miss the expected world position.
    SceneObject* holder = SceneObject::Create("Rig");
    holder->transform().SetPosition({-4, 1, 7});
    holder->transform().SetRotation(Quaternion::Euler(0, 30, 5));
    holder->transform().SetLocalScale({2, 2, 2});
    struct Case {
        ShakeSpace space;
        bool parented;
    } cases[] = {{ShakeSpace::World, false},
                 {ShakeSpace::Screen, false},
                 {ShakeSpace::World, true},
                 {ShakeSpace::Screen, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "screen=" << (c.space == ShakeSpace::Screen) << " parented=" << c.parented);
        camera->transform().SetParent(c.parented ? &holder->transform() : nullptr, false);
        camera->transform().SetLocalPosition({1, 2, 3});
        const Vector3 local = camera->transform().localPosition();
        const Vector3 world = camera->transform().position();
        CameraShake* s = MakeShaker(c.space);
        s->DoAnimation(0.1f);
        const Vector3 v = s->ShakeVector();
        // A zero offset would let the checks below pass without any shake.
        ASSERT_GT(v.Magnitude(), 0.0f);
        probe->seen.clear();
        RunFrames(1);
        ASSERT_EQ(probe->seen.size(), 1u);
        // A screen offset is turned by the camera's world rotation but not stretched by the
        // parent's scale of 2.
        Vector3 expected = world + (c.space == ShakeSpace::Screen ? camera->transform().rotation() * v : v);
        EXPECT_NEAR(Vector3::Distance(probe->seen[0], expected), 0.0f, 1e-5f);
        ExpectExactly(camera->transform().localPosition(), local);
        // A shaker left running would add its offset to the next case's draw.
        s->StopShake();
    }
}

TEST_F(Shaker, TwoShakersOnOneCameraStackWhileItDrawsAndComeOffLastInFirstOut) {
    CameraShake* a = MakeShaker();
    CameraShake* b = MakeShaker();
    const Vector3 before = camera->transform().localPosition();
    for (int frame = 0; frame < 10; ++frame) {
        a->DoAnimation(0.1f);
        b->DoAnimation(0.2f);
        probe->seen.clear();
        RunFrames(1);
        ASSERT_EQ(probe->seen.size(), 1u);
        EXPECT_NEAR(Vector3::Distance(probe->seen[0], before + a->ShakeVector() + b->ShakeVector()), 0.0f,
                    1e-5f);
        // Order matters when positions are put back. If a moved the camera from 0 to 1 and b from
        // 1 to 3, restoring a's 0 first and b's 1 last would leave it at 1.
        ExpectExactly(camera->transform().localPosition(), before);
    }
    a->StopShake();
    // The registration is shared by the shakers and goes only when the last of them stops.
    EXPECT_TRUE(CameraShake::CallbackRegistered()) << "b still shakes";
    b->StopShake();
    EXPECT_FALSE(CameraShake::CallbackRegistered());
    EXPECT_EQ(Camera::onPostRender.Count(), 0u);
    // A camera that moves on after a shake is never sent back to where the shake left it.
    camera->transform().SetLocalPosition({9, 9, 9});
    RunFrames(1);
    ExpectExactly(camera->transform().localPosition(), {9, 9, 9});
}

TEST_F(Shaker, OnlyFetchedCamerasShake) {
    Camera* side = MakeCamera("Side Camera", nullptr);
    auto* sideProbe = side->sceneObject().AddComponent<DrawProbe>();
    struct Case {
        bool useMainCamera;
        bool mainShakes, sideShakes;
    } cases[] = {{true, true, false}, {false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.useMainCamera);
        auto* s = SceneObject::Create("Shaker")->AddComponent<CameraShake>();
        s->useMainCamera = c.useMainCamera;
        // The side camera is listed in both cases, which shows that useMainCamera replaces the
        // list instead of adding to it.
        s->cameras = {Ref<Camera>(side)};
        s->FetchCameras();
        EXPECT_EQ(s->HasCamera(*camera), c.mainShakes);
        EXPECT_EQ(s->HasCamera(*side), c.sideShakes);
        s->DoAnimation(0.1f);
        probe->seen.clear();
        sideProbe->seen.clear();
        RunFrames(1);
        // Each probe's first draw is compared with its camera's resting place: equal means that
        // camera was left alone.
        EXPECT_EQ(probe->seen.at(0) == camera->transform().position(), !c.mainShakes);
        EXPECT_EQ(sideProbe->seen.at(0) == side->transform().position(), !c.sideShakes);
        s->StopShake();
    }
}

TEST_F(Shaker, ADisabledShakerStopsAndLetsGoOfTheRenderNotifications) {
    CameraShake* s = MakeShaker();
    s->DoAnimation(0.1f);
    ASSERT_TRUE(CameraShake::CallbackRegistered());
    // Disabling has to end the shake by itself, without a StopShake call, or the static render
    // notification would keep a subscriber.
    s->SetEnabled(false);
    EXPECT_FALSE(s->IsShaking());
    EXPECT_FALSE(CameraShake::CallbackRegistered());
    probe->seen.clear();
    RunFrames(1);
    EXPECT_EQ(probe->seen.at(0), camera->transform().position());
}

} // namespace
