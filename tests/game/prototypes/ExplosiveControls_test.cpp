// The drag-and-release and flick controls of the explosive course: which gestures fire, the slowed
// and frozen time, the dotted preview against the real flight, and where a flick's curve ends.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Assets.h"
#include "game/prototypes/explosive/BallCollider.h"
#include "game/prototypes/explosive/BallLifetime.h"
#include "game/prototypes/explosive/DragAndReleaseShoot.h"
#include "game/prototypes/explosive/ExplosiveFlickShoot.h"
#include "game/prototypes/explosive/ExplosiveTarget.h"
#include "game/prototypes/explosive/GameManager.h"
#include "game/prototypes/explosive/ShotProjectile.h"
#include "game/prototypes/hoop/ShotBall.h"
#include "support/EngineTest.h"

#include <functional>

using namespace engine;
using namespace ExplosiveShootBall;

namespace {

// Both controls and the cannon fire this ball. Balls() finds shots by the ShotBall component, so
// the template must keep it, along with the Rigidbody and BallLifetime that the tests read.
constexpr const char* kBall = "templates/prototypes/Shot Ball.template.json";

// Gestures go in as pointer frames, and the tests then look at the balls in the scene, the time
// scale and the values the controls expose. Drag, Flick and Box add only what a test asks for, so
// the course is otherwise empty.
class ExplosiveControls : public testing_support::EngineTest {
protected:
    Camera* camera = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        Fresh();
    }
    /// An empty course again, for the next case of a table.
    void Fresh() {
        // The reset comes first and the screen, scene and camera are set up again after it. Rigs
        // and boxes from before must be made anew by the caller, and the camera member is replaced
        // here.
        Engine::Reset();
        Screen::SetSize(1080, 1920);
        SceneManager::CreateScene("Course");
        auto* cam = SceneObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 2, -3});
        camera = cam->AddComponent<Camera>();
    }
    // A frame is 1/60 s, shorter than the 0.02 s physics step, so tests run further frames before
    // they look at the result of a shot.
    void Frame(const std::function<void()>& input) {
        Input::BeginFrame();
        input();
        Engine::Frame(1.0 / 60.0);
    }
    void Down(float x, float y) {
        Frame([=] { Input::PointerDown(x, y); });
    }
    void Move(float x, float y) {
        Frame([=] { Input::PointerMove(x, y); });
    }
    void Up(float x, float y) {
        Frame([=] { Input::PointerUp(x, y); });
    }
    /// Press, slide in `steps` frames, release.
    void Gesture(Vector2 from, Vector2 to, int steps = 4) {
        // The last move already reaches the end point, so the release adds no distance. From y
        // 1000 to 700 in four steps the moves are at 925, 850, 775 and 700, and the gesture takes
        // six frames with press and release.
        Down(from.x, from.y);
        for (int k = 1; k <= steps; ++k)
            Move(from.x + (to.x - from.x) * k / steps, from.y + (to.y - from.y) * k / steps);
        Up(to.x, to.y);
    }
    std::vector<SceneObject*> Balls() {
        std::vector<SceneObject*> out;
        for (auto* b : FindObjectsOfType<ShotBall>())
            out.push_back(&b->sceneObject());
        return out;
    }
    // With a multiplier of 1, a pull of 300 pixels is a force of 300, which keeps the expected
    // numbers simple. With zero dots the control still shoots but has no preview. The fields are
    // filled in before the first frame runs.
    DragAndReleaseShoot* Drag(int dots = 0) {
        auto* rig = SceneObject::Create("Rig");
        auto* point = SceneObject::Create("Shoot Point");
        point->transform().SetPosition({0, 1, 0});
        auto* drag = rig->AddComponent<DragAndReleaseShoot>();
        drag->ballTemplate = Assets::Load<Template>(kBall);
        drag->shootPosition = &point->transform();
        drag->shootMultiplier = 1;
        drag->dotCount = dots;
        drag->dotTemplate = Assets::Load<Template>("templates/Trajectory Dot.template.json");
        drag->dotHitIndicator = Assets::Load<Template>("templates/Trajectory Hit Indicator.template.json");
        RunFrames(1);
        return drag;
    }
    ExplosiveFlickShoot* Flick() {
        auto* rig = SceneObject::Create("Rig");
        auto* point = SceneObject::Create("Shoot Point");
        point->transform().SetPosition({0, 1, -1});
        auto* flick = rig->AddComponent<ExplosiveFlickShoot>();
        flick->ballTemplate = Assets::Load<Template>(kBall);
        flick->shootPoint = &point->transform();
        RunFrames(1);
        return flick;
    }
    // The box is solid unless the caller makes it a trigger. The size is the full extent, so faces
    // lie half of it from the centre.
    SceneObject* Box(const char* name, const char* tag, Vector3 at, Vector3 size) {
        auto* o = SceneObject::Create(name);
        o->SetTag(tag);
        o->transform().SetPosition(at);
        o->AddComponent<BoxCollider>()->size = size;
        return o;
    }
};

TEST_F(ExplosiveControls, ADragFiresOnlyWhenLongerThanTheThresholdAndDownward) {
    struct Case {
        const char* what;
        Vector2 to;
        bool fires;
    };
    DragAndReleaseShoot* drag = Drag();
    int fired = 0;
    // All drags start at (540, 1000). The sideways case is over 260 pixels long but ends 10 pixels
    // higher, so it shows that length alone does not fire.
    for (const Case& c :
         {Case{"20 pixels down", {540, 980}, false}, Case{"upward", {540, 1300}, false},
          Case{"sideways and up", {800, 1010}, false}, Case{"300 pixels down", {540, 700}, true}}) {
        Gesture({540, 1000}, c.to);
        RunFrames(1);
        // A running total, because balls from earlier cases stay in the scene.
        fired += c.fires;
        EXPECT_EQ(static_cast<int>(Balls().size()), fired) << c.what;
    }
    (void)drag;
}

TEST_F(ExplosiveControls, TimeRunsAtAQuarterWhileDraggingAndTheShotFliesAlongThePreview) {
    DragAndReleaseShoot* drag = Drag(30);
    // From here to the release at (580, 900) the pull is 300 pixels down and 40 to the right.
    Down(540, 1200);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
    Move(560, 1050);
    Move(580, 900);
    ASSERT_EQ(drag->DotPoints().size(), 30u);
    // A copy, so that nothing the control does on release can change the points the flight is
    // compared with.
    const std::vector<Vector3> preview = drag->DotPoints();
    EXPECT_TRUE(drag->Dots()[5]->IsActiveSelf());
    Up(580, 900);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(drag->Dots()[5]->IsActiveSelf()) << "the preview goes with the shot";
    ASSERT_EQ(Balls().size(), 1u);
    SceneObject* ball = Balls()[0];

    // The ball's path, height and side against depth, follows the dots.
    RunSeconds(0.6);
    const Vector3 at = ball->transform().position();
    ASSERT_GT(at.z, preview[1].z);
    size_t k = 1;
    // Finds the two dots on either side of the ball's depth. With dots at depth 8 and 10 and the
    // ball at 9, f is 0.5 and the expected height lies halfway between them. Starting at k = 1
    // keeps k - 1 valid, and the assertion above makes sure the ball has passed that dot.
    while (k + 1 < preview.size() && preview[k].z < at.z)
        ++k;
    const float f = (at.z - preview[k - 1].z) / (preview[k].z - preview[k - 1].z);
    EXPECT_NEAR(at.y, preview[k - 1].y + f * (preview[k].y - preview[k - 1].y), 0.15f);
    EXPECT_NEAR(at.x, preview[k - 1].x + f * (preview[k].x - preview[k - 1].x), 0.05f);
    // 300 * 0.02 / 1 = 6 upward, so 18 is expected forward. Forward speed is the one checked
    // because gravity does not change it during the flight.
    const float vy = 300.0f * 0.02f; // force 300 on a 1 kg ball for one 0.02 s step
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().z, 3.0f * vy, 0.1f)
        << "forward is three times up";
}

TEST_F(ExplosiveControls, DotsNearTheLaunchPointAreDrawnSmaller) {
    DragAndReleaseShoot* drag = Drag(4);
    std::vector<float> scales;
    // Divided by the dot's base scale of 0.3, which leaves the factor applied by the control. Each
    // factor closes a fifth of the gap to 1: 0.1 + 0.2 * 0.9 = 0.28, then 0.28 + 0.2 * 0.72 =
    // 0.424.
    for (auto& d : drag->Dots())
        scales.push_back(d->transform().localScale().x / 0.3f);
    ASSERT_EQ(scales.size(), 4u);
    EXPECT_NEAR(scales[0], 0.1f, 1e-4f);
    EXPECT_NEAR(scales[1], 0.28f, 1e-4f);
    EXPECT_NEAR(scales[2], 0.424f, 1e-4f);
    EXPECT_NEAR(scales[3], 0.5392f, 1e-4f);
}

TEST_F(ExplosiveControls, ThePreviewStopsAtTheFirstObstacleAndMarksItThreeDotsBack) {
    struct Case {
        const char* what;
        float wallZ;
    };
    for (const Case& c : {Case{"far wall", 9.0f}, Case{"wall on the first segment", 0.5f}}) {
        // Without a new course, the far wall of the first case would still stand in the second.
        Fresh();
        DragAndReleaseShoot* drag = Drag(30);
        Box("Wall", "Wall", {0, 1, c.wallZ}, {10, 10, 0.5f});
        // Called directly with a force, so the preview is tested without any pointer input or
        // shot.
        drag->DrawTrejectory({0, 300, 0});
        const auto& points = drag->DotPoints();
        const int hit = static_cast<int>(points.size()) - 1; // the preview stops at the dot behind the wall
        ASSERT_GE(hit, 1) << c.what;
        // The wall is 0.5 thick, so its front face is 0.25 before its centre: at 8.75 for the far
        // wall and 0.25 for the near one.
        EXPECT_GT(points[static_cast<size_t>(hit)].z, c.wallZ - 0.25f) << c.what;
        ASSERT_NE(drag->HitIndicator(), nullptr);
        EXPECT_TRUE(drag->HitIndicator()->IsActiveSelf()) << c.what;
        // A hit at dot 10 puts the marker on dot 7 and leaves dots 0 to 6 visible. For the near
        // wall the marker is held at dot 0, and since k < hit - 3 then has no solution, no dots
        // are shown.
        const int back = hit >= 3 ? hit - 3 : 0;
        EXPECT_EQ(drag->HitIndicator()->transform().position(), points[static_cast<size_t>(back)]) << c.what;
        for (int k = 0; k < 30; ++k)
            EXPECT_EQ(drag->Dots()[static_cast<size_t>(k)]->IsActiveSelf(), k < hit - 3)
                << c.what << ": dot " << k;
        drag->HideTrajectory();
        EXPECT_FALSE(drag->HitIndicator()->IsActiveSelf());
    }
}

TEST_F(ExplosiveControls, ATriggerVolumeIsNoObstacleForThePreview) {
    DragAndReleaseShoot* drag = Drag(30);
    // Like the walls above it stands across the path, so the full 30 points can only be due to the
    // trigger flag.
    Box("Zone", "Untagged", {0, 1, 4}, {10, 10, 0.5f})->GetComponent<BoxCollider>()->isTrigger = true;
    drag->DrawTrejectory({0, 300, 0});
    EXPECT_EQ(drag->DotPoints().size(), 30u);
    EXPECT_FALSE(drag->HitIndicator()->IsActiveSelf());
}

TEST_F(ExplosiveControls, TheCannonTurnsToThePointerAndFiresAlongItsAimOnAPress) {
    auto* o = SceneObject::Create("Game Manager");
    // The object is inactive while the limit is set, so the manager starts with 5 balls and not
    // with its default.
    o->SetActive(false);
    auto* gm = o->AddComponent<GameManager>();
    gm->maxBallCount = 5;
    o->SetActive(true);
    auto* rig = SceneObject::Create("Rig");
    rig->transform().SetPosition({0, 0, -40});
    auto* pivot = SceneObject::Create("Pivot");
    // Parented without keeping the world position, so the local offset puts the pivot at (0, 1.5,
    // -40).
    pivot->transform().SetParent(&rig->transform(), false);
    pivot->transform().SetLocalPosition({0, 1.5f, 0});
    camera->transform().SetPosition({0, 2, -43});
    auto* cannon = rig->AddComponent<ShotProjectile>();
    cannon->_projectilePivot = &pivot->transform();
    cannon->_fpsCamera = camera;
    cannon->_projectileTemplate = Assets::Load<Template>(kBall);
    cannon->_projectileForce = 30;
    RunFrames(1);

    const Vector3 aim{3, 4, 0}; // on the aim plane z = 0
    const Vector3 pixel = camera->WorldToScreenPoint(aim);
    Move(pixel.x, pixel.y);
    // Measured from the pivot, not from the camera: the pointer's ray only finds the point on the
    // plane, and the cannon then turns to that point from where it stands.
    const Vector3 expected = (aim - pivot->transform().position()).Normalized();
    EXPECT_LT(Vector3::Distance(pivot->transform().forward(), expected), 1e-3f)
        << "the cannon looks at the pointer";
    Down(pixel.x, pixel.y);
    ASSERT_EQ(Balls().size(), 1u);
    SceneObject* ball = Balls()[0];
    RunFrames(1);
    const Vector3 v = ball->GetComponent<Rigidbody>()->velocity();
    EXPECT_NEAR(Vector3::Dot(v.Normalized(), expected), 1.0f, 0.01f);
    // The tolerance leaves room for gravity, which adds about 9.81 * 0.02 = 0.2 in one step.
    EXPECT_NEAR(v.Magnitude(), 30.0f, 0.5f) << "an impulse of 30 on a 1 kg ball";
    EXPECT_TRUE(ball->GetComponent<BallLifetime>()->IsInvoking("EndOfLife"));
    EXPECT_EQ(gm->CurrentBallCount, 4);
    Up(pixel.x, pixel.y);

    // A pointer looking away from the plane aims at the origin.
    Move(540, 1900);
    // The camera now looks almost straight up, and a pixel near the top of the screen tips the ray
    // past the vertical and away from the plane. The move after it runs a frame with the new
    // angle.
    camera->transform().SetEulerAngles({-89, 0, 0});
    Move(540, 1900);
    const Vector3 home = (Vector3::zero() - pivot->transform().position()).Normalized();
    EXPECT_LT(Vector3::Distance(pivot->transform().forward(), home), 1e-3f);
}

TEST_F(ExplosiveControls, AFlickFreezesTimeAndFiresOnlyWhenItRisesFarEnough) {
    Flick();
    Down(540, 600);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(rec.Logged("Time.timeScale = 0;"));
    // The rise is 690 - 600 = 90 pixels here and 160 in the second gesture, so the limit lies
    // between them. Time must start again after the short one too.
    Move(540, 650);
    Up(540, 690);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(rec.Logged("Time.timeScale = 1;"));
    RunFrames(2);
    EXPECT_TRUE(Balls().empty()) << "90 pixels up is no flick";
    Gesture({540, 600}, {540, 760});
    RunFrames(2);
    EXPECT_EQ(Balls().size(), 1u);
}

TEST_F(ExplosiveControls, AFlickEndsOnTheBarrelUnderTheFingerOrElsewhereByWhatIsThere) {
    ExplosiveFlickShoot* flick = Flick();
    // One unit deep and centred at z = 12, so the face toward the camera is at 11.5, the depth
    // expected of the finish below.
    auto* barrel = Box("Barrel", "Explosive", {0, 1, 12}, {1, 1.3f, 1});
    auto* target = barrel->AddComponent<ExplosiveTarget>();
    Box("Brick", "Wall", {3, 1, 12}, {1, 0.6f, 0.5f});
    const Vector3 onBarrel = camera->WorldToScreenPoint({0, 1, 12});
    const Vector3 onBrick = camera->WorldToScreenPoint({3, 1, 12});
    // A pixel high on the left, away from the barrel and the brick, so the ray from it meets
    // nothing.
    const Vector3 sky{300, 1700, 0};

    Gesture({onBrick.x, 400}, {onBrick.x, onBrick.y});
    RunFrames(10);
    EXPECT_EQ(flick->LastFinish(), Vector3::zero()) << "a flick at anything else goes to the origin";

    Gesture({sky.x, 400}, {sky.x, sky.y});
    RunFrames(10);
    // The depth is 0, so this point lies at the camera and not out in the course.
    const Vector3 skyPoint = camera->ScreenToWorldPoint({sky.x, sky.y, 0});
    EXPECT_LT(Vector3::Distance(flick->LastFinish(), skyPoint), 1e-3f)
        << "over the sky: the pointer's world point";

    Gesture({onBarrel.x, 400}, {onBarrel.x, onBarrel.y});
    // Read straight after the release: the end of the curve is fixed when the finger lifts, before
    // the ball has travelled.
    EXPECT_NEAR(flick->LastFinish().z, 11.5f, 1e-3f) << "the barrel's surface under the finger";
    SceneObject* ball = flick->LastBall();
    ASSERT_NE(ball, nullptr);
    RunFrames(8);
    EXPECT_TRUE(target->HasExploded()) << "the curve's speed sets the barrel off";
    EXPECT_FALSE(ball->GetComponent<Rigidbody>()->useGravity);
    EXPECT_FLOAT_EQ(ball->GetComponent<Rigidbody>()->mass, 10);
}

TEST_F(ExplosiveControls, TheFlickCurveBendsTowardTheSideTheFingerSwungTo) {
    struct Case {
        const char* what;
        float swingX;
        float middleX;
    };
    // The swing to 200 gives 20 * 200 / 1080 - 10 = -6.3, the one to 1000 gives 8.5, and 540 is
    // the centre and gives 0.
    ExplosiveFlickShoot* flick = Flick();
    // Middle x = width * excursion / screen width - width / 2, with a width of 20.
    for (const Case& c : {Case{"straight", 540, 0}, Case{"swung left", 200, 20 * 200 / 1080.0f - 10},
                          Case{"swung right", 1000, 20 * 1000 / 1080.0f - 10}}) {
        Down(540, 500);
        Move(c.swingX, 700);
        // The finger returns to the middle before the release, so the bend must come from how far
        // it swung and not from where it ended.
        Move(540, 900);
        Up(540, 1500);
        EXPECT_NEAR(flick->LastMiddle().x, c.middleX, 1e-3f) << c.what;
        EXPECT_NEAR(flick->LastMiddle().z, (flick->LastStart().z + flick->LastFinish().z) / 2, 1e-4f);
        RunFrames(10);
    }
}

TEST_F(ExplosiveControls, NoControlFiresOnceTheBallsAreSpent) {
    auto* o = SceneObject::Create("Game Manager");
    // Inactive until the limit is set, as in the cannon test, so that the supply starts at 2.
    o->SetActive(false);
    auto* gm = o->AddComponent<GameManager>();
    gm->maxBallCount = 2;
    o->SetActive(true);
    Drag();
    Gesture({540, 1200}, {540, 900});
    RunFrames(1);
    EXPECT_EQ(gm->CurrentBallCount, 1) << "a drag shot is counted";
    Gesture({540, 1200}, {540, 900});
    RunFrames(1);
    EXPECT_TRUE(gm->PlayerOutOfBalls);
    // The same drag that fired twice before, so only the empty supply can hold this one back. The
    // two balls already shot remain in the count.
    Gesture({540, 1200}, {540, 900});
    RunFrames(1);
    EXPECT_EQ(Balls().size(), 2u) << "the spent supply fires nothing";
}

} // namespace
