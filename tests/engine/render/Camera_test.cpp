// Cameras without a window: screen, viewport and world conversions (pixels from the bottom-left),
// their agreement with the matrices the renderer draws with, the main camera, and the per-camera
// notifications that game logic hears once per frame in headless runs too.
#include "engine/render/Camera.h"
#include "engine/scene/Reflect.h"
#include "support/EngineTest.h"

#include <cmath>

using namespace engine;

namespace camera_test {

// Shared by all Listener components and kept in the order the calls arrive. It lives as long as
// the process, so a test that reads it must clear it first.
std::vector<std::string> heard;

/// Notes the camera notifications it hears, naming the camera.
class Listener : public Component {
public:
    void OnBeforeCameraDraw(Camera& c) override { heard.push_back("before " + c.sceneObject().name()); }
    void OnAfterCameraDraw(Camera& c) override { heard.push_back("after " + c.sceneObject().name()); }
};

} // namespace camera_test

ENGINE_REFLECT(camera_test::Listener) {}

namespace {

using camera_test::heard;

// One camera set-up for the parameterised tests. The name becomes the end of the test's name, so
// it must be unique in the suite and hold nothing but letters, digits and underscores.
struct Pose {
    const char* name;
    bool orthographic;
    Vector3 position;
    Vector3 euler;
    int width, height;
};

// googletest finds this through the argument's namespace, so a failure shows the pose's name and
// not its raw bytes. It has to stay in the same namespace as Pose.
void PrintTo(const Pose& p, std::ostream* os) {
    *os << p.name;
}

class CameraConversions : public testing_support::EngineTest, public testing::WithParamInterface<Pose> {
protected:
    // Sets the screen to the pose's size, then builds the camera. Both the angle and the
    // orthographic size are given whatever the projection, so a pose need only say which
    // projection it wants.
    Camera* MakeCamera() {
        const Pose& p = GetParam();
        Screen::SetSize(p.width, p.height);
        SceneObject* o = SceneObject::Create("Camera");
        o->transform().SetPosition(p.position);
        o->transform().SetRotation(Quaternion::Euler(p.euler));
        auto* c = o->AddComponent<Camera>();
        c->orthographic = p.orthographic;
        c->fieldOfView = 55;
        c->orthographicSize = 7;
        return c;
    }
};

TEST_P(CameraConversions, ScreenToWorldToScreenRoundTripsWithinHalfAPixel) {
    Camera* c = MakeCamera();
    // Edges, the centre and a fractional pixel: whole numbers alone would not show a conversion
    // that drops the fraction.
    for (float sx : {0.0f, 1.0f, 137.5f, Screen::width() * 0.5f, Screen::width() - 1.0f})
        for (float sy : {0.0f, 250.25f, Screen::height() - 1.0f})
            for (float depth : {0.5f, 12.0f, 300.0f}) {
                Vector3 world = c->ScreenToWorldPoint({sx, sy, depth});
                Vector3 back = c->WorldToScreenPoint(world);
                EXPECT_NEAR(back.x, sx, 0.5f) << sx << "," << sy << " at " << depth;
                EXPECT_NEAR(back.y, sy, 0.5f) << sx << "," << sy << " at " << depth;
                // The tolerance grows with depth, as float error does: 0.00005 at depth 0.5 but
                // 0.03 at depth 300.
                EXPECT_NEAR(back.z, depth, depth * 1e-4f);
            }
}

TEST_P(CameraConversions, AgreeWithTheMatricesTheRendererDrawsWith) {
    Camera* c = MakeCamera();
    // Vectors stand on the right of the product, so the camera matrix is applied first and the
    // projection second. Swapping the factors would break the checks below.
    Matrix4x4 vp = c->projectionMatrix() * c->worldToCameraMatrix();
    // The depths 3, 40 and 150 must lie between the camera's default clip planes, or the last two
    // checks fail.
    for (Vector3 screen :
         {Vector3(10, 20, 3), Vector3(400, 700, 40), Vector3(Screen::width() * 0.5f, 5, 150)}) {
        Vector3 world = c->ScreenToWorldPoint(screen);
        Vector4 clip = vp * Vector4(world, 1.0f);
        // Dividing by w gives -1 to 1 across the screen; halving and adding a half gives 0 to 1,
        // which the width turns into pixels. On a 1080 wide screen x / w = 0 is pixel 540, and
        // pixel 10 needs x / w of about -0.981.
        float px = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(Screen::width());
        float py = (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(Screen::height());
        EXPECT_NEAR(px, screen.x, 0.5f);
        EXPECT_NEAR(py, screen.y, 0.5f);
        EXPECT_GT(clip.z / clip.w, -1.0f) << "in front of the near plane";
        EXPECT_LT(clip.z / clip.w, 1.0f) << "before the far plane";
    }
}

TEST_P(CameraConversions, RaysStartOnTheNearPlaneAndPassThroughTheScreenPoint) {
    Camera* c = MakeCamera();
    Vector3 screen{Screen::width() * 0.3f, Screen::height() * 0.8f, 0};
    Ray ray = c->ScreenPointToRay(screen);
    EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-5f);
    // Projecting the origin back gives its depth in z, which can be compared with the near plane
    // directly, whatever the camera's rotation.
    Vector3 onNear = c->WorldToScreenPoint(ray.origin);
    EXPECT_NEAR(onNear.z, c->nearClipPlane, 1e-3f);
    // Any point further along the ray must cover the same pixel and lie deeper; 50 units is far
    // enough to show a direction that is slightly off.
    Vector3 far = c->WorldToScreenPoint(ray.GetPoint(50));
    EXPECT_NEAR(far.x, screen.x, 0.5f);
    EXPECT_NEAR(far.y, screen.y, 0.5f);
    EXPECT_GT(far.z, onNear.z);
    // The viewport form is the same ray.
    Ray v = c->ViewportPointToRay(c->ScreenToViewportPoint(screen));
    EXPECT_EQ(v.origin, ray.origin);
    EXPECT_EQ(v.direction, ray.direction);
}

// The poses cover both projections, tall and wide screens, a camera pitched straight down by 90
// degrees, and two with a non-zero third angle. The lambda names the instances after the poses.
INSTANTIATE_TEST_SUITE_P(
    Poses, CameraConversions,
    testing::Values(Pose{"PerspectivePortrait", false, {0, 9, -14}, {28, 0, 0}, 1080, 1920},
                    Pose{"PerspectiveTurned", false, {-26, 24, -38}, {33, 35, 4}, 540, 960},
                    Pose{"PerspectiveLandscape", false, {3, 1, 2}, {-10, 200, 0}, 1280, 720},
                    Pose{"OrthographicTopDown", true, {0, 30, 0}, {90, 0, 0}, 1080, 1920},
                    Pose{"OrthographicTilted", true, {5, 12, -8}, {40, -60, 10}, 720, 1280}),
    [](const testing::TestParamInfo<Pose>& i) { return std::string(i.param.name); });

// For tests that choose their own screen and lens, and so need not run once per Pose.
class CameraScene : public testing_support::EngineTest {};

TEST_F(CameraScene, KnownPointsLandWherePlayersSeeThem) {
    Screen::SetSize(1080, 1920);
    SceneObject* o = SceneObject::Create("Camera");
    o->transform().SetPosition({0, 0, -10});
    auto* c = o->AddComponent<Camera>();
    // Straight ahead is the centre; up and right are up and right on screen.
    Vector3 centre = c->WorldToScreenPoint({0, 0, 0});
    // The centre is 1080 / 2 by 1920 / 2, and the camera at z = -10 sees the origin at depth 10.
    EXPECT_NEAR(centre.x, 540, 1e-3f);
    EXPECT_NEAR(centre.y, 960, 1e-3f);
    EXPECT_NEAR(centre.z, 10, 1e-4f);
    EXPECT_GT(c->WorldToScreenPoint({1, 0, 0}).x, 540);
    EXPECT_GT(c->WorldToScreenPoint({0, 1, 0}).y, 960);
    // The top edge of the view is half the field of view above the axis.
    float top = 10 * Mathf::Tan(30 * Mathf::Deg2Rad);
    // Half of a 60 degree view is 30, and 10 * tan(30) is about 5.77 units, which must land on the
    // top row, 1920. The lens is left untouched here, so this also pins the default field of view
    // at 60 degrees, measured vertically.
    EXPECT_NEAR(c->WorldToScreenPoint({0, top, 0}).y, 1920, 0.5f);
    EXPECT_EQ(c->ViewportToWorldPoint({0.5f, 1, 10}), Vector3(0, top, 0));
}

TEST_F(CameraScene, BrokenLensValuesStillGiveFinitePoints) {
    Screen::SetSize(1080, 1920);
    auto* c = SceneObject::Create("Camera")->AddComponent<Camera>();
    for (bool ortho : {false, true}) {
        c->orthographic = ortho;
        // Used as they stand, these would divide by tan(0), turn the view inside out and put both
        // clip planes behind the camera. The test asks for finite results, not for particular
        // positions.
        c->fieldOfView = 0;
        c->orthographicSize = -3;
        c->nearClipPlane = -1;
        c->farClipPlane = -5;
        Vector3 s = c->WorldToScreenPoint({1, 2, 3});
        Vector3 w = c->ScreenToWorldPoint({100, 200, 5});
        Ray r = c->ScreenPointToRay({100, 200, 0});
        for (float v : {s.x, s.y, s.z, w.x, w.y, w.z, r.origin.x, r.direction.z})
            EXPECT_TRUE(std::isfinite(v));
        // Kept in a variable so that the array the loop walks outlives the call.
        const Matrix4x4 p = c->projectionMatrix();
        for (float v : p.m[0])
            EXPECT_TRUE(std::isfinite(v));
    }
}

TEST_F(CameraScene, MainIsTheEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    SceneObject* side = SceneObject::Create("Side");
    side->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr) << "untagged cameras are not the main one";
    SceneObject* a = SceneObject::Create("Main");
    a->SetTag("MainCamera");
    auto* ca = a->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), ca);
    // Disabling the component and deactivating its object are tried one at a time, with the first
    // undone before the second, so each is shown to be enough by itself.
    ca->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    ca->SetEnabled(true);
    a->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    a->SetActive(true);
    EXPECT_EQ(Camera::main(), ca);
    World::Get().Destroy(a);
    // Destroy is given a frame to take effect before the camera is looked up again.
    RunFrames(1);
    // The camera on Side is still there and enabled, but without the tag it does not step in.
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraScene, HeadlessFramesNotifyEachCameraOnceInDepthOrder) {
    heard.clear();
    auto make = [](const char* name, float depth) {
        SceneObject* o = SceneObject::Create(name);
        o->AddComponent<Camera>()->depth = depth;
        o->AddComponent<camera_test::Listener>();
        return o;
    };
    // The overlay is made first but has the greater depth, so drawing in creation order would fail
    // the test: -1 comes before 5.
    make("Overlay", 5);
    SceneObject* world = make("World", -1);
    int pre = 0, post = 0;
    // The lambdas refer to the local counters, so they must not be called after this test has
    // returned.
    Camera::onPreRender.AddListener(world, [&](Camera&) { ++pre; });
    Camera::onPostRender.AddListener(world, [&](Camera&) { ++post; });
    // Makes sure that no drawing is going on, so the notifications counted below come from the
    // headless path.
    ASSERT_FALSE(Engine::IsRendering());
    RunFrames(2);
    // Each entry appears once per frame although there are two listeners, so a listener hears just
    // the camera on its own object.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"before World", "after World", "before Overlay", "after Overlay",
                                        "before World", "after World", "before Overlay", "after Overlay"}));
    // These events are shared by the cameras: 2 cameras over 2 frames make 4 calls.
    EXPECT_EQ(pre, 4);
    EXPECT_EQ(post, 4);
    // A disabled listener hears nothing; a disabled camera is not drawn at all.
    heard.clear();
    // The World camera stays enabled; its lines vanish because the component that would note them
    // is off.
    world->GetComponent<camera_test::Listener>()->SetEnabled(false);
    SceneObject::Create("Off")->AddComponent<Camera>()->SetEnabled(false);
    RunFrames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"before Overlay", "after Overlay"}));
}

// The renderer picks the coarse mesh for what looks small: the size must match what is drawn.
TEST_F(CameraScene, PixelRadiusMatchesTheProjectedEdge) {
    Screen::SetSize(1080, 1920);
    SceneObject* o = SceneObject::Create("Camera");
    o->transform().SetPosition({0, 2, -10});
    o->transform().SetRotation(Quaternion::Euler(10, 20, 0));
    auto* c = o->AddComponent<Camera>();
    // Test points are built from the camera's own axes, so their depth is known exactly despite
    // the rotation.
    const Vector3 eye = o->transform().position(), up = o->transform().up();
    const Vector3 forward = o->transform().forward(), right = o->transform().right();
    for (float depth : {1.0f, 5.0f, 40.0f})
        for (Vector3 side : {Vector3::zero(), right * (depth * 0.3f)}) {
            const Vector3 centre = eye + forward * depth + side;
            // Moving 0.5 along the camera's up axis leaves the depth unchanged, so the length of
            // the difference is purely a distance in pixels.
            const float projected =
                (c->WorldToScreenPoint(centre + up * 0.5f) - c->WorldToScreenPoint(centre)).Magnitude();
            // With a 60 degree view this is about 166 pixels at depth 5. The points off to the
            // side tell depth from straight-line distance: at 0.3 * depth sideways the distance is
            // about 4% longer, which the 2% tolerance would reject.
            EXPECT_NEAR(c->pixelScale().Radius(centre, 0.5f, c->nearClipPlane), projected, projected * 0.02f)
                << "depth " << depth;
        }
    EXPECT_EQ(c->pixelScale().Radius(eye - forward, 0.5f, c->nearClipPlane), Mathf::Infinity)
        << "behind the camera counts as large: drawn with the fine mesh";

    c->orthographic = true;
    c->orthographicSize = 5;
    // An orthographic size of 5 is half the view's height, so 10 units span 1920 pixels and a
    // radius of 0.5 covers 96.
    EXPECT_NEAR(c->pixelScale().Radius(eye + forward * 30, 0.5f, c->nearClipPlane), 0.5f * 1920 / 10, 1e-3f)
        << "orthographic: the same size at any depth";
    // A view of no height would mean dividing by zero; the result must still be finite.
    c->orthographicSize = 0;
    EXPECT_TRUE(std::isfinite(c->pixelScale().Radius(eye + forward, 0.5f, c->nearClipPlane)));
}

} // namespace
