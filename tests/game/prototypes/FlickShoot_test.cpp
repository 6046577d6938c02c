// The flick mode: the upward threshold, a flick that misses the wall, the bend's sign from the flick's
// sideways excursion, the scripted flight and the rebound, and the two finger-line drawers.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "game/prototypes/flick/FlickShoot.h"
#include "game/prototypes/flick/LineDrawer.h"
#include "game/prototypes/flick/UILineDrawer.h"
#include "game/prototypes/flick/UILineRenderer.h"
#include "support/EngineTest.h"

#include <functional>

using namespace engine;

namespace {

// Plays finger gestures frame by frame against a ball in front of a wall and checks the shot, the
// bent path and the rebound. SetUp places the camera, the tagged wall and the ball; Swipe turns a
// list of screen points into one frame each, and the tests then read the flight state, the stored
// path and the remembered excursion. Time moves only through Frame, one sixtieth of a second per
// call, so flights are counted in frames. The last two tests feed the same pointer input to the
// two line drawers.
class Flick : public testing_support::EngineTest {
protected:
    FlickShoot::FlickShoot* flick = nullptr;
    Rigidbody* body = nullptr;
    SceneObject* wall = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        // The size is fixed because the expected bends are computed from pixel positions over a
        // width of 1080.
        Screen::SetSize(1080, 1920);
        auto* c = SceneObject::Create("Main Camera");
        c->SetTag("MainCamera");
        c->transform().SetPosition({0, 2.5f, -8});
        c->AddComponent<Camera>();
        wall = SceneObject::Create("Wall");
        wall->SetTag("Wall");
        wall->transform().SetPosition({0, 4, 12});
        wall->AddComponent<BoxCollider>()->size = {40, 30, 1};
        auto* b = SceneObject::Create("Ball");
        b->transform().SetPosition({0, 0.3f, 0});
        b->AddComponent<SphereCollider>()->radius = 0.3f;
        body = b->AddComponent<Rigidbody>();
        flick = b->AddComponent<FlickShoot::FlickShoot>();
        flick->rigidBody = body;
        Frame();
    }
    void Frame(const std::function<void()>& feed = {}) {
        // The pointer events go in between BeginFrame and Engine::Frame, so the frame that runs
        // next is the one that sees them.
        Input::BeginFrame();
        if (feed) feed();
        Engine::Frame(1.0 / 60.0);
    }
    /// A flick through the given screen points: down at the first, up at the last.
    void Swipe(std::initializer_list<Vector2> points) {
        auto it = points.begin();
        const Vector2 first = *it;
        Frame([&] { Input::PointerDown(first.x, first.y); });
        for (++it; it != points.end(); ++it) {
            const Vector2 p = *it;
            // The last point is the release and not a move, so a flick of two points has no move
            // at all and takes two frames. A lone point would press without ever letting go.
            if (it + 1 == points.end())
                Frame([&] { Input::PointerUp(p.x, p.y); });
            else
                Frame([&] { Input::PointerMove(p.x, p.y); });
        }
    }
};

TEST_F(Flick, OnlyAFlickRisingMoreThanTheThresholdShoots) {
    struct Case {
        float rise;
        // A rise of exactly 100 is not enough, 101 is, and a long downward flick does not count
        // through its length.
        bool shoots;
    } cases[] = {{100, false}, {101, true}, {-300, false}};
    for (const auto& c : cases) {
        Swipe({{540, 800}, {540, 800 + c.rise}});
        EXPECT_EQ(flick->IsFlying(), c.shoots) << c.rise;
        // Forty frames outlast a flight of thirty points, so the next case starts with the ball
        // free again.
        for (int i = 0; i < 40; ++i)
            Frame();
    }
}

TEST_F(Flick, FlickOffTheWallShootsNothingAndKeepsItsExtentForTheNext) {
    // Only the tag changes; the collider stays where it was. The flick rises by 800, far over the
    // threshold, so the wall is what it lacks.
    wall->SetTag("Untagged");
    Swipe({{540, 400}, {200, 700}, {540, 1200}});
    EXPECT_FALSE(flick->IsFlying());
    EXPECT_FLOAT_EQ(flick->leftmostPositionX(), 200);

    wall->SetTag("Wall");
    Swipe({{540, 400}, {540, 1200}}); // straight, yet bent by the kept excursion
    ASSERT_TRUE(flick->IsFlying());
    const Vector3 expected = flick->ControlPointFor(200, 540);
    // Pixel 200 of 1080 maps to about -6.3 on a range from -10 to 10. The middle of the path must
    // then lie clearly to the left, although this flick went straight up.
    EXPECT_NEAR(expected.x, 20.0f * 200 / 1080 - 10, 1e-4f);
    EXPECT_LT(flick->LastPath()[15].x, -1.0f);
    EXPECT_FLOAT_EQ(flick->leftmostPositionX(), 540); // reset by the shot
}

TEST_F(Flick, BendFollowsTheSideTheFlickStrayedToward) {
    struct Case {
        float left, right;
        // The middle of the screen, 540, maps to 0, pixel 300 to about -4.4 and 900 to about 6.7.
        // With 100 and 900 the left is 100 from its edge and the right 180, so the left wins; with
        // 400 and 1000 the right is only 80 away and wins.
        float controlX;
    } cases[] = {{540, 540, 0},
                 {300, 540, 20.0f * 300 / 1080 - 10},
                 {540, 900, 20.0f * 900 / 1080 - 10},
                 // Both ways: the excursion nearer its own screen edge wins.
                 {100, 900, 20.0f * 100 / 1080 - 10},
                 {400, 1000, 20.0f * 1000 / 1080 - 10}};
    for (const auto& c : cases) {
        const Vector3 p = flick->ControlPointFor(c.left, c.right);
        EXPECT_NEAR(p.x, c.controlX, 1e-4f) << c.left << " " << c.right;
        EXPECT_FLOAT_EQ(p.y, 3);
        EXPECT_FLOAT_EQ(p.z, 4);
    }
    Swipe({{540, 400}, {900, 800}, {540, 1200}});
    ASSERT_TRUE(flick->IsFlying());
    EXPECT_GT(flick->LastPath()[15].x, 1.0f);
}

TEST_F(Flick, FlightPlacesTheBallOnTwentyNineOfThirtyPointsThenRebounds) {
    Swipe({{540, 400}, {300, 800}, {600, 1300}});
    ASSERT_TRUE(flick->IsFlying());
    const std::vector<Vector3> path = flick->LastPath();
    ASSERT_EQ(path.size(), 30u);
    EXPECT_FALSE(body->useGravity);
    EXPECT_FLOAT_EQ(body->mass, 10);
    // The release frame has already put the ball on point 0, so each round checks first and steps
    // afterwards. After 28 steps the ball is on point 28; point 29 is never taken and serves only
    // for the final direction.
    for (int i = 0; i < 28; ++i) {
        EXPECT_NEAR(Vector3::Distance(flick->transform().position(), path[static_cast<size_t>(i)]), 0, 1e-4f)
            << i;
        Frame();
    }
    EXPECT_NEAR(Vector3::Distance(flick->transform().position(), path[28]), 0, 1e-4f);
    // This frame ends the scripted flight: gravity returns and the mass goes from 10 to 50, on
    // which the rebound speed depends.
    Frame();
    EXPECT_FALSE(flick->IsFlying());
    EXPECT_TRUE(body->useGravity);
    EXPECT_FLOAT_EQ(body->mass, 50);
    Frame();
    Frame();
    const Vector3 v = body->velocity();
    // The last piece of the path gives the direction of arrival. The rebound must reverse its
    // depth but keep the sign of its sideways part.
    const Vector3 last = path[29] - path[28];
    EXPECT_LT(v.z, -5.0f);                   // back off the wall, toward the player
    EXPECT_EQ(v.x > 0, last.x > 0);          // keeping the sideways drift
    EXPECT_NEAR(v.Magnitude(), 12.0f, 1.5f); // 600 on 50 kg
}

TEST_F(Flick, WorldLineStartsWithThreePointsAndGrowsOnlyWhenTheFingerMoves) {
    auto* c = SceneObject::Create("Stroke Camera");
    auto* cam = c->AddComponent<Camera>();
    cam->orthographic = true;
    auto* o = SceneObject::Create("Stroke");
    auto* line = o->AddComponent<LineRenderer>();
    o->AddComponent<FlickShoot::LineDrawer>()->cam = cam;
    Frame();
    // The press puts two points and, as it does not set the last point, its frame adds a third.
    Frame([] { Input::PointerDown(300, 600); });
    EXPECT_EQ(line->positionCount(), 3);
    EXPECT_FLOAT_EQ(line->GetPosition(2).z, 0);
    // A frame with the finger down but still adds no point; the move after it adds exactly one.
    Frame();
    EXPECT_EQ(line->positionCount(), 3);
    Frame([] { Input::PointerMove(320, 650); });
    EXPECT_EQ(line->positionCount(), 4);
    // The release adds no point although it lies elsewhere, and the move after it is ignored
    // because no stroke is open.
    Frame([] { Input::PointerUp(330, 700); });
    Frame([] { Input::PointerMove(500, 900); });
    EXPECT_EQ(line->positionCount(), 4);
}

TEST_F(Flick, InterfaceLineIsARibbonAlongTheDiagonalAndClearsOnTheRelease) {
    FlickShoot::UILineRenderer ribbon;
    ribbon.AddPoint({100, 100});
    ribbon.Rebuild();
    EXPECT_TRUE(ribbon.vertices().empty()); // one point draws nothing
    ribbon.AddPoint({200, 100});
    ribbon.AddPoint({300, 200});
    EXPECT_TRUE(ribbon.dirty());
    ribbon.Rebuild();
    // The thickness follows the screen width: 1080 / 120 gives 9.
    const float w = 1080.0f / 120;
    EXPECT_FLOAT_EQ(ribbon.thickness(), w);
    ASSERT_EQ(ribbon.vertices().size(), 6u);
    // Vertices 2 and 3 belong to the second point, (200, 100), and lie at (209, 109) and (191,
    // 91). The offset has the same size on both axes whatever the direction of the line.
    EXPECT_FLOAT_EQ(ribbon.vertices()[2].x, 200 + w);
    EXPECT_FLOAT_EQ(ribbon.vertices()[2].y, 100 + w);
    EXPECT_FLOAT_EQ(ribbon.vertices()[3].x, 200 - w);
    EXPECT_FLOAT_EQ(ribbon.vertices()[3].y, 100 - w);
    using Tri = std::array<uint32_t, 3>;
    // Three points give six vertices and two segments with two triangles each. Neighbouring
    // segments share the pair of vertices at their common point, here 2 and 3.
    EXPECT_EQ(ribbon.triangles(), (std::vector<Tri>{{0, 1, 2}, {2, 3, 1}, {2, 3, 4}, {4, 5, 3}}));

    auto* o = SceneObject::Create("Finger Line");
    auto* ui = o->AddComponent<FlickShoot::UILineRenderer>();
    o->AddComponent<FlickShoot::UILineDrawer>();
    Frame();
    Frame([] { Input::PointerDown(300, 600); });
    Frame([] { Input::PointerMove(310, 640); });
    Frame();
    EXPECT_EQ(ui->points().size(), 3u); // the press, its frame's drag sample, the move
    Frame([] { Input::PointerUp(320, 700); });
    EXPECT_TRUE(ui->points().empty());
}

} // namespace
