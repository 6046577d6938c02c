// The top-down shoot mode: the slowdown while aiming, the curve's points from the sideways drag, the
// path shown up to the first obstacle, a gate counting a ball once, the release toward the marker after
// the one reached, and the red line reaching the lose detector.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneLoader.h"
#include "game/prototypes/topdown/Ball.h"
#include "game/prototypes/topdown/BallShooter.h"
#include "game/prototypes/topdown/BezierCurveRenderer.h"
#include "game/prototypes/topdown/GameManager.h"
#include "game/prototypes/topdown/GoalGate.h"
#include "game/prototypes/topdown/LevelMover.h"
#include "game/prototypes/topdown/LoseDetector.h"
#include "game/prototypes/topdown/UIManager.h"
#include "support/EngineTest.h"

#include <functional>
#include <memory>

using namespace engine;
namespace TD = TopDownShootBall;

namespace {

// Every template built here carries the same path label, so objects in these tests are told apart
// by name or tag and never by template path. The text must be valid JSON, since parse throws on a
// malformed string and the test would end there.
std::shared_ptr<Template> MakeTemplate(const char* json) {
    auto t = std::make_shared<Template>();
    t->path = "test.template.json";
    t->root() = nlohmann::json::parse(json);
    return t;
}

// The fixture builds a small scene in code: a camera overhead, a shooter with its spawn point, a
// three-point curve, a game manager and a hidden lost panel. Tests drive it with the pointer
// helpers below, each of which steps one frame, and read the results back from the components.
class TopDownShoot : public testing_support::EngineTest {
protected:
    TD::BallShooter* shooter = nullptr;
    TD::GameManager* gm = nullptr;
    TD::BezierCurveRenderer* curve = nullptr;
    Transform *p0 = nullptr, *p1 = nullptr, *p2 = nullptr;
    SceneObject* lostPanel = nullptr;
    Camera* cam = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(1080, 1920);
        // Straight down at the ground: the screen's centre is the origin.
        auto* c = SceneObject::Create("Main Camera");
        c->SetTag("MainCamera");
        c->transform().SetPosition({0, 20, 0});
        c->transform().SetEulerAngles({90, 0, 0});
        cam = c->AddComponent<Camera>();

        auto* s = SceneObject::Create("Ball Shooter");
        auto* spawn = SceneObject::Create("Spawn");
        spawn->transform().SetParent(&s->transform(), false);
        // With the shooter at the origin this puts the spawn point at (0, 0.5, 0), the same place
        // as the curve's first point, so the ball starts where the path starts.
        spawn->transform().SetLocalPosition({0, 0.5f, 0});
        shooter = s->AddComponent<TD::BallShooter>();
        shooter->spawnLocation = spawn;
        shooter->ballTemplate = MakeTemplate(R"({ "object": { "name": "Ball", "tag": "Ball", "components": [
            { "type": "engine::SphereCollider", "radius": 0.3 },
            { "type": "engine::Rigidbody", "mass": 0.05, "isKinematic": true },
            { "type": "TopDownShootBall::Ball" } ] } })");

        auto* path = SceneObject::Create("Path");
        auto point = [&](Vector3 at) {
            auto* o = SceneObject::Create("Point");
            o->transform().SetPosition(at);
            return &o->transform();
        };
        // The three points are evenly spaced on a line, so the quadratic curve runs evenly along
        // z: at t = 0.5 it gives 2 * 0.5 * 0.5 * 15 + 0.25 * 30 = 15, half of 30. The marker
        // positions worked out in the obstacle test depend on this.
        p0 = point({0, 0.5f, 0});
        p1 = point({0, 0.5f, 15});
        p2 = point({0, 0.5f, 30});
        curve = path->AddComponent<TD::BezierCurveRenderer>();
        curve->point0 = p0;
        curve->point1 = p1;
        curve->point2 = p2;
        // Markers without colliders here, so only the obstacles meet the sweeps.
        curve->pathingObject = MakeTemplate(R"({ "object": { "name": "Marker", "tag": "Path", "components": [
            { "type": "engine::MeshRenderer", "shape": "Sphere" } ] } })");

        auto* m = SceneObject::Create("Game Manager");
        gm = m->AddComponent<TD::GameManager>();
        auto* canvas = SceneObject::Create("Canvas");
        lostPanel = SceneObject::Create("Lost Panel");
        // The panel starts hidden so that finding it active later proves that losing the game
        // showed it.
        lostPanel->SetActive(false);
        canvas->AddComponent<TD::UIManager>()->lostPanel = lostPanel;
        // One frame is stepped before the test body, and the first test relies on it: it expects
        // the shooter to be Ready without stepping again.
        Frame();
    }

    // The feed runs between the start of the input frame and the engine step, so a pointer event
    // belongs to the frame that is about to be stepped. A step is 0.02 s, which makes 50 calls one
    // second.
    void Frame(const std::function<void()>& feed = {}) {
        Input::BeginFrame();
        if (feed) feed();
        Engine::Frame(0.02);
    }
    /// Screen point over the ground point (x, 0, z).
    Vector3 Over(float x, float z = 10) const { return cam->WorldToScreenPoint({x, 0, z}); }
    // Press, MoveTo and Release all use the default z of Over, so a change of x between them is a
    // purely sideways drag on the screen.
    void Press(float x) {
        Frame([=, this] { Input::PointerDown(Over(x).x, Over(x).y); });
    }
    void MoveTo(float x) {
        Frame([=, this] { Input::PointerMove(Over(x).x, Over(x).y); });
    }
    void Release(float x) {
        Frame([=, this] { Input::PointerUp(Over(x).x, Over(x).y); });
    }
};

TEST_F(TopDownShoot, AimingSlowsTheLevelAndTheReleaseRestoresItsSpeed) {
    auto* level = SceneObject::Create("Level");
    level->AddComponent<TD::LevelMover>();
    ASSERT_EQ(shooter->ballState(), TD::BallShooter::BallState::Ready);
    EXPECT_FLOAT_EQ(gm->GameSpeed(), -3.0f);

    Press(0);
    EXPECT_EQ(shooter->ballState(), TD::BallShooter::BallState::Aiming);
    // The start position is read after the press frame, so whatever the level moved during that
    // frame stays out of the measurement. What follows is 50 frames of 0.02 s at -0.5 units a
    // second, which is -0.5 units.
    const float z0 = level->transform().position().z;
    for (int i = 0; i < 50; ++i)
        Frame();
    EXPECT_FLOAT_EQ(gm->GameSpeed(), -0.5f);
    EXPECT_NEAR(level->transform().position().z - z0, -0.5f, 1e-3f); // one second held

    Release(0);
    EXPECT_FLOAT_EQ(gm->GameSpeed(), -3.0f);
    EXPECT_EQ(shooter->ballState(), TD::BallShooter::BallState::Shot);
    EXPECT_TRUE(shooter->ballObject()->CompareTag("ShotBall"));
    // A shot ball has no parent any more, so later movement of the shooter or its spawn point
    // cannot carry it along.
    EXPECT_EQ(shooter->ballObject()->transform().parent(), nullptr);
}

TEST_F(TopDownShoot, SidewaysDragBendsTheControlPointAndTheEndPointSwingsBackPastHalfTheReach) {
    Press(0);
    // Each row: the pointer's ground x this frame; the control and end points' x after it. The step is
    // the drag's change over dragResistance (2), at most 1 unit a frame; the end point follows while the
    // control point was under 2.1 units off centre, then moves the other way.
    struct Case {
        // Traced from a press at 0: moving to 4 is a change of 4, halved to 2 and capped at 1.
        // Staying at 4 adds nothing. Moving to 8 and then 12 adds 1 each time, and the end point
        // still follows to 3 because the control point stood at 2 before that step. At 16 it stood
        // at 3, so the end point turns back to 2. The last change of 1 gives an uncapped step of
        // 0.5.
        float pointerX, p1x, p2x;
    } cases[] = {{4, 1, 1}, {4, 1, 1}, {8, 2, 2}, {12, 3, 3}, {16, 4, 2}, {17, 4.5f, 1.5f}};
    for (const auto& c : cases) {
        MoveTo(c.pointerX);
        EXPECT_NEAR(p1->position().x, c.p1x, 1e-3f) << "pointer " << c.pointerX;
        EXPECT_NEAR(p2->position().x, c.p2x, 1e-3f) << "pointer " << c.pointerX;
    }
    Release(17);
    // Letting go straightens the curve for the next shot: both sideways offsets return to 0 while
    // the end point keeps its distance of 30.
    EXPECT_FLOAT_EQ(p1->position().x, 0);
    EXPECT_FLOAT_EQ(p2->position().x, 0);
    EXPECT_FLOAT_EQ(p2->position().z, 30);

    // The next aim starts from no drag: pressing away from the centre does not jolt the curve.
    shooter->SpawnNextBall();
    Frame();
    Frame();
    // If the drag still counted from the old pointer at 17, this press would be a change of -23,
    // capped to a step of -1, and the control point would end at -1 instead of 0.
    Press(-6);
    MoveTo(-6);
    EXPECT_NEAR(p1->position().x, 0, 1e-3f);
}

TEST_F(TopDownShoot, PathShowsUpToTheFirstMarkerThatMeetsAnObstacle) {
    // Markers are 30 / 19 apart along z; marker 2's forward sweep (radius 1, length 1) reaches the
    // block's face at z 4.5, marker 1's does not, and marker 3 starts inside the block's reach.
    auto* block = SceneObject::Create("Block");
    block->SetTag("Obstacle");
    // The block is 3 deep, so it spans z 4.5 to 7.5. Marker 1 at z 1.58 reaches 1.58 + 1 + 1 =
    // 3.58 and misses it, while marker 2 at 3.16 reaches 5.16 and meets it. Only markers 0 and 1
    // therefore stay visible.
    block->transform().SetPosition({0, 0.5f, 6});
    block->AddComponent<BoxCollider>()->size = {4, 2, 3};
    Press(0);
    Frame();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(curve->IsMarkerShown(i), i < 2) << "marker " << i;

    block->SetTag("Untagged"); // anything else in the way hides nothing
    Frame();
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(curve->IsMarkerShown(i)) << "marker " << i;

    Release(0);
    Frame();
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE(curve->IsMarkerShown(i)) << "marker " << i;
}

// Two balls enter one gate and a crate enters another. The score must be that of a single ball,
// and the crate must sink its gate without adding to it.
TEST_F(TopDownShoot, GateCountsABallOnceAndAnythingEnteringSinksIt) {
    // Each gate covers 4 units across and z 39.5 to 40.5. Placed at x 0 and 10 they span -2 to 2
    // and 8 to 12, so a mover can touch only the one it is sent to.
    auto gate = [](float x) {
        auto* g = SceneObject::Create("Gate");
        g->transform().SetPosition({x, 1, 40});
        auto* box = g->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {4, 2, 1};
        return g->AddComponent<TD::GoalGate>();
    };
    // Movers start at z 36, clear of the gates, so that being shifted by 4 counts as entering
    // rather than as having been inside from the start. Only the Ball component and the name
    // differ between a ball and a crate.
    auto mover = [](float x, bool isBall) {
        auto* o = SceneObject::Create(isBall ? "Ball" : "Crate");
        o->transform().SetPosition({x, 1, 36});
        o->AddComponent<SphereCollider>()->radius = 0.3f;
        o->AddComponent<Rigidbody>()->isKinematic = true;
        if (isBall) o->AddComponent<TD::Ball>();
        return o;
    };
    TD::GoalGate* scoring = gate(0);
    TD::GoalGate* other = gate(10);
    const float sunk0 = scoring->transform().position().y;
    SceneObject* first = mover(0, true);
    SceneObject* second = mover(0, true);
    SceneObject* crate = mover(10, false);
    for (SceneObject* o : {first, second, crate})
        o->transform().SetPosition(o->transform().position() + Vector3{0, 0, 4});
    Frame();
    Frame();
    EXPECT_EQ(gm->Score(), 50);
    EXPECT_TRUE(scoring->IsDropping());
    EXPECT_TRUE(other->IsDropping());

    // The gates are destroyed during the run below, so they are watched through Ref, which turns
    // false once its object is gone. The raw pointers must not be used after that.
    Ref<SceneObject> scoringGate(&scoring->sceneObject()), otherGate(&other->sceneObject());
    RunSeconds(1);
    EXPECT_EQ(gm->Score(), 50);
    EXPECT_LT(scoringGate->transform().position().y, sunk0 - 2.5f);
    RunSeconds(4.1);
    EXPECT_FALSE(scoringGate);
    EXPECT_FALSE(otherGate);
}

TEST_F(TopDownShoot, BallThatReachedMarkerFifteenOfTwentyIsReleasedTowardMarkerSixteen) {
    std::vector<Ref<SceneObject>> path;
    for (int i = 0; i < 20; ++i) {
        auto* m = SceneObject::Create("Marker");
        m->SetTag("Path");
        // A straight row, but marker 16 stands off to the right and 17 to the left.
        const float x = i == 16 ? 1.0f : (i == 17 ? -1.0f : 0.0f);
        // Marker 15 stands at z 24 and marker 16 at (1, 25.5), so the way from one to the other
        // goes right by about 1 for every 1.5 forward. Aiming at 17 would give a negative x and
        // flying straight on would give none, so the sign and slope of the velocity show which
        // marker was chosen.
        m->transform().SetPosition({x, 0.5f, 1.5f * static_cast<float>(i + 1)});
        auto* s = m->AddComponent<SphereCollider>();
        s->radius = 0.2f;
        s->isTrigger = true;
        path.emplace_back(m);
    }
    auto* b = SceneObject::Create("Ball");
    b->transform().SetPosition({0, 0.5f, 0});
    b->AddComponent<SphereCollider>()->radius = 0.3f;
    auto* body = b->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->mass = 0.05f;
    auto* ball = b->AddComponent<TD::Ball>();
    ball->followSpeed = 0.5f;
    ball->OnShot(4, path);
    Vector3 releasedAt;
    // The position is stored before each frame, so when the loop ends it holds the place from
    // which the releasing frame began. The limit of 200 frames keeps a ball that never leaves the
    // path from hanging the test.
    for (int i = 0; i < 200 && ball->IsFollowingPath(); ++i) {
        releasedAt = b->transform().position();
        Frame();
    }
    ASSERT_FALSE(ball->IsFollowingPath());
    EXPECT_EQ(ball->CurrentPathIndex(), 15);
    EXPECT_FALSE(body->isKinematic);
    Frame();
    const Vector3 v = body->velocity();
    const Vector3 toward16 = path[16]->transform().position() - releasedAt;
    EXPECT_GT(v.x, 0.05f * v.Magnitude());
    EXPECT_NEAR(v.x / v.z, toward16.x / toward16.z, 0.05f);
}

// The path has one marker, so index 0 is also the last and index 1 would lie past the end of the
// list.
TEST_F(TopDownShoot, BallStoppedByAnObstacleAtTheLastMarkerFliesOnTowardIt) {
    // Released at the last marker there is no next one to aim at: the ball heads for the last.
    auto* m = SceneObject::Create("Marker");
    m->SetTag("Path");
    m->transform().SetPosition({0, 0.5f, 6});
    auto* block = SceneObject::Create("Block");
    block->SetTag("Obstacle");
    block->transform().SetPosition({0, 0.5f, 4}); // the first step (2 units) brings it in reach
    block->AddComponent<BoxCollider>()->size = {4, 2, 1};
    auto* b = SceneObject::Create("Ball");
    b->transform().SetPosition({0, 0.5f, 0});
    // The ball gets no collider here, so physical contact with the block cannot be what stops it.
    // The block's near face is at z 3.5, which leaves 1.5 units after the first step to z 2.
    auto* body = b->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->mass = 0.05f;
    auto* ball = b->AddComponent<TD::Ball>();
    ball->OnShot(4, {Ref<SceneObject>(m)});
    Frame();
    EXPECT_FALSE(ball->IsFollowingPath());
    EXPECT_EQ(ball->CurrentPathIndex(), 0);
    Frame();
    EXPECT_GT(body->velocity().z, 1.0f);
}

TEST_F(TopDownShoot, RedLineReachingTheLoseDetectorLosesAndStopsTheLevel) {
    auto* detector = SceneObject::Create("Lose Detector");
    auto* box = detector->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {20, 2, 1};
    // The lines carry no body of their own, so the detector's is the only one in each pair that
    // meets.
    detector->AddComponent<Rigidbody>()->isKinematic = true;
    detector->AddComponent<TD::LoseDetector>();

    auto* level = SceneObject::Create("Level");
    level->AddComponent<TD::LevelMover>();
    // Lines are children of the level and move with it at -3 units a second. A line touches the
    // detector when its centre is 0.75 away, half of each depth added together: the untagged one
    // after (2 - 0.75) / 3 = 0.42 s, the red one after (5 - 0.75) / 3 = 1.42 s.
    auto line = [&](const char* tag, float z) {
        auto* o = SceneObject::Create(tag);
        o->SetTag(tag);
        o->transform().SetParent(&level->transform(), false);
        o->transform().SetLocalPosition({0, 0, z});
        auto* c = o->AddComponent<BoxCollider>();
        c->isTrigger = true;
        c->size = {20, 2, 0.5f};
    };
    line("Untagged", 2); // passes the detector first and loses nothing
    line("RedLine", 5);
    RunSeconds(1.0);
    // At 1 s the untagged line has already gone through, its centre at z -1, and the red one is
    // still 2 units off. The next 0.6 s takes the run past 1.42 s.
    EXPECT_FALSE(lostPanel->IsActiveSelf());
    EXPECT_TRUE(gm->PlayerCanMove);
    RunSeconds(0.6);
    EXPECT_TRUE(lostPanel->IsActiveSelf());
    EXPECT_FALSE(gm->PlayerCanMove);
    const float stopped = level->transform().position().z;
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(level->transform().position().z, stopped);
}

TEST_F(TopDownShoot, SecondManagerAndRendererGiveWayToTheFirst) {
    auto* other = SceneObject::Create("Second Manager");
    Ref<SceneObject> otherRef(other);
    other->AddComponent<TD::GameManager>();
    auto* second = SceneObject::Create("Second Path")->AddComponent<TD::BezierCurveRenderer>();
    (void)second;
    Frame();
    EXPECT_EQ(TD::GameManager::instance(), gm);
    EXPECT_FALSE(otherRef);
    EXPECT_EQ(TD::BezierCurveRenderer::instance(), curve);
    // Only the component is removed here, and its object can still be found by name. The second
    // manager above took its whole object with it.
    EXPECT_EQ(World::Get().Find("Second Path")->GetComponent<TD::BezierCurveRenderer>(), nullptr);
}

} // namespace
