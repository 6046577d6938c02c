// The drag-shoot sandbox: the swipe parabola's height and bend, a swipe over an explosive, the swipe
// line, the fixed drag impulse, the trajectory preview and its colour switcher, and the forced shot.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneLoader.h"
#include "game/player/PlayerMovement.h"
#include "game/prototypes/sandbox/ExplosiveDragShoot.h"
#include "game/prototypes/sandbox/ExplosiveShoot.h"
#include "game/prototypes/sandbox/ForcedShoot.h"
#include "game/prototypes/sandbox/ProjectileTrajectory.h"
#include "game/prototypes/sandbox/SwipeDrawer.h"
#include "game/prototypes/sandbox/TrajectoryColorSwitcher.h"
#include "support/EngineTest.h"

#include <functional>
#include <memory>

using namespace engine;

namespace {

// Wraps inline JSON in a template as though it had been loaded from a file; the path is only a
// label. Malformed JSON makes parse throw, which fails the test that passed it.
std::shared_ptr<Template> MakeTemplate(const char* json) {
    auto t = std::make_shared<Template>();
    t->path = "test.template.json";
    t->root() = nlohmann::json::parse(json);
    return t;
}

// Tests drive the components through pointer input and whole frames. The screen size is fixed at
// 1080 by 1920 because swipe results are worked out as fractions of it, and the camera has the
// MainCamera tag and a fixed place so that world points project to predictable pixels.
class Sandbox : public testing_support::EngineTest {
protected:
    Camera* cam = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(1080, 1920);
        auto* c = SceneObject::Create("Main Camera");
        c->SetTag("MainCamera");
        c->transform().SetPosition({0, 3, -7});
        cam = c->AddComponent<Camera>();
    }
    // The input is fed after BeginFrame and before the engine runs, so the components see it in
    // that same frame. A frame lasts 0.02 s, the step that the flight formulas below count in.
    void Frame(const std::function<void()>& feed = {}) {
        Input::BeginFrame();
        if (feed) feed();
        Engine::Frame(0.02);
    }
    // Spends one frame per point: press on the first, move through the middle ones, release on the
    // last. The list must not be empty. The loop tests i + 1 < size because size - 1 would wrap
    // around for an empty unsigned count.
    void Swipe(const std::vector<Vector2>& points) {
        Frame([&] { Input::PointerDown(points.front().x, points.front().y); });
        for (size_t i = 1; i + 1 < points.size(); ++i)
            Frame([&] { Input::PointerMove(points[i].x, points[i].y); });
        Frame([&] { Input::PointerUp(points.back().x, points.back().y); });
    }
    /// Samples at k / n of the way for k < n, then the release at the end: a straight swipe as the
    /// straightness check sees it.
    static std::vector<Vector2> Straight(Vector2 from, Vector2 to, int n = 8) {
        // With n = 8, a swipe from y 0 to 1920 gives samples at 0, 240, 480 and so on up to 1680,
        // then the release at 1920: nine points in all.
        std::vector<Vector2> out;
        for (int k = 0; k < n; ++k)
            out.push_back(from + (to - from) * (static_cast<float>(k) / static_cast<float>(n)));
        out.push_back(to);
        return out;
    }
    ExplosiveShoot* MakeSwipeShooter() {
        auto* o = SceneObject::Create("Swipe Shooter");
        auto* pos = SceneObject::Create("Shoot Position");
        pos->transform().SetPosition({0, 0.5f, 0});
        auto* shooter = o->AddComponent<ExplosiveShoot>();
        shooter->_shootPosition = &pos->transform();
        // The ball has no collider or rigidbody, so its flight in these tests comes from the
        // shooter's own velocity and acceleration, not from physics.
        shooter->ballTemplate = MakeTemplate(R"({ "object": { "name": "Ball" } })");
        return shooter;
    }
};

TEST_F(Sandbox, SwipeLengthSetsTheParabolasHeightAndOnlyABentSwipeCurvesIt) {
    ExplosiveShoot* shooter = MakeSwipeShooter();
    // The launch speed follows the vertical share of the screen: 1920 of 1920 pixels gives 15, and
    // 960 gives 15 * 960 / 1920 = 7.5. The diagonal swipe is about 1100 pixels long yet also gives
    // 7.5, so its sideways part does not count. The bent swipes end 540 pixels to the right or
    // left of their start, half the width, and give 10 or -10.
    struct Case {
        std::vector<Vector2> swipe;
        float vy, ax;
    } cases[] = {
        {Straight({540, 0}, {540, 1920}), 15, 0},
        {Straight({540, 400}, {540, 1360}), 7.5f, 0},
        {Straight({270, 200}, {810, 1160}), 7.5f, 0},                  // diagonal yet straight: no curve
        {{{270, 200}, {700, 500}, {900, 800}, {810, 1160}}, 7.5f, 10}, // bent across half the screen
        {{{810, 200}, {300, 500}, {150, 800}, {270, 1160}}, 7.5f, -10},
    };
    for (const auto& c : cases) {
        Swipe(c.swipe);
        EXPECT_NEAR(shooter->Velocity().y, c.vy, 1e-3f);
        EXPECT_NEAR(shooter->Acceleration().x, c.ax, 1e-3f);
        EXPECT_EQ(shooter->SampleCount(), 0);
    }
    // The last (bent) shot's flight, step by step from the launch point.
    Ref<SceneObject> ball(shooter->ball());
    ASSERT_TRUE(ball);
    const float e0 = 0.02f;
    Frame();
    Frame();
    const float e = e0 * 2; // the release comes after its frame's physics: two steps of flight
    const Vector3 p = ball->transform().position();
    // With e = 0.04 the ball should be at y = 0.5 + 0.3 - 0.00784 = 0.792, x = 0.04 - 0.008 =
    // 0.032 and z = 0.6. The 5.0 is half of this shot's sideways acceleration of -10, with its
    // sign taken into the minus.
    EXPECT_NEAR(p.y, 0.5f + 7.5f * e - 4.9f * e * e, 1e-3f);
    EXPECT_NEAR(p.x, 1 * e - 5.0f * e * e, 1e-3f);
    EXPECT_NEAR(p.z, 15 * e, 1e-3f);
    // The next shot replaces the ball.
    Swipe(Straight({540, 400}, {540, 1360}));
    // The old ball is checked a frame after the new shot, when its removal has taken effect.
    Frame();
    EXPECT_FALSE(ball);
}

TEST_F(Sandbox, SwipeReleasedOverAnExplosiveShootsNothingAndClearsTheSamples) {
    ExplosiveShoot* shooter = MakeSwipeShooter();
    auto* barrel = SceneObject::Create("Explosive");
    barrel->SetTag("Explosive");
    barrel->transform().SetPosition({0, 3, 10});
    barrel->AddComponent<BoxCollider>()->size = {2, 2, 2};
    Frame();
    // Projecting the barrel's centre gives the pixel to release on, so the test keeps working if
    // the camera is moved.
    const Vector3 over = cam->WorldToScreenPoint({0, 3, 10});
    Swipe(Straight({over.x, 200}, {over.x, over.y}));
    EXPECT_EQ(shooter->ball(), nullptr);
    EXPECT_EQ(shooter->SampleCount(), 0);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    // The collider stays and only the tag changes. The same swipe now fires, which shows that the
    // tag is what held the shot back.
    barrel->SetTag("Untagged");
    Swipe(Straight({over.x, 200}, {over.x, over.y}));
    EXPECT_NE(shooter->ball(), nullptr);
}

TEST_F(Sandbox, SwipeLineFollowsTheSamplesUntilTheSwipeEnds) {
    // The shooter is needed although its pointer is dropped: it turns the pointer input into the
    // swipe events that the drawer listens to.
    MakeSwipeShooter();
    auto* o = SceneObject::Create("Swipe Line");
    auto* line = o->AddComponent<LineRenderer>();
    o->AddComponent<SwipeDrawer>();
    Frame([] { Input::PointerDown(540, 300); });
    Frame([] { Input::PointerMove(560, 500); });
    Frame([] { Input::PointerMove(600, 700); });
    EXPECT_TRUE(line->IsEnabled());
    // The press counts as a sample too, so one press and two moves make three positions, and index
    // 2 is the latest.
    ASSERT_EQ(line->positionCount(), 3);
    // The third coordinate is the depth: the line is drawn one unit in front of the camera.
    EXPECT_NEAR(Vector3::Distance(line->GetPosition(2), cam->ScreenToWorldPoint({600, 700, 1})), 0, 1e-4f);
    Frame([] { Input::PointerUp(600, 800); });
    EXPECT_FALSE(line->IsEnabled());

    // A drawer that is gone is off the swipe events, which outlive scenes.
    const size_t handlers = ExplosiveShoot::OnSwipe.Count();
    Destroy(o);
    Frame();
    EXPECT_EQ(ExplosiveShoot::OnSwipe.Count(), handlers - 1);
}

TEST_F(Sandbox, DragShotGivesTheSameImpulseForAnyLongEnoughDrag) {
    auto* o = SceneObject::Create("Drag Shooter");
    auto* drag = o->AddComponent<ExplosiveDragShoot>();
    drag->ballTemplate = MakeTemplate(R"({ "object": { "name": "Ball", "components": [
        { "type": "engine::SphereCollider", "radius": 0.25 }, { "type": "engine::Rigidbody" } ] } })");
    Frame();
    // The limit for a shot lies above 20 pixels and no higher than 30. The 300 pixel drag is ten
    // times the shortest one that fires and must give the same speed.
    struct Case {
        float length;
        bool fires;
    } cases[] = {{20, false}, {30, true}, {300, true}};
    for (const auto& c : cases) {
        // Remembered because lastBall keeps pointing at the previous shot. Only a change of
        // pointer proves that this drag fired.
        SceneObject* before = drag->lastBall();
        Frame([] { Input::PointerDown(540, 400); });
        EXPECT_FLOAT_EQ(Time::timeScale(), 0);
        Frame([&] { Input::PointerUp(540, 400 + c.length); });
        // Time must run again after a drag that was too short as well, or the game would stay
        // frozen.
        EXPECT_FLOAT_EQ(Time::timeScale(), 1);
        ASSERT_EQ(drag->lastBall() != before, c.fires) << c.length;
        if (!c.fires) continue;
        auto* body = drag->lastBall()->GetComponent<Rigidbody>();
        EXPECT_FLOAT_EQ(body->mass, 3);
        // The impulse shows in the velocity only after a physics step. An impulse of 100 on a mass
        // of 3 gives 100 / 3 = 33.3 forward.
        Frame();
        const Vector3 v = body->velocity();
        EXPECT_NEAR(v.z, 100.0f / 3, 0.05f) << c.length;
        EXPECT_NEAR(v.x, 0, 1e-4f);
    }
}

TEST_F(Sandbox, TrajectoryPreviewShowsItsDotsOnlyWhilePressedAlongTheParabola) {
    auto* o = SceneObject::Create("Preview");
    o->transform().SetPosition({0, 0.5f, 0});
    auto* parent = SceneObject::Create("Dots");
    auto* preview = o->AddComponent<ProjectileTrajectory>();
    preview->trajectoryDotTemplate =
        MakeTemplate(R"({ "object": { "name": "Dot", "tag": "TrajectoryIndicator",
        "components": [ { "type": "engine::MeshRenderer", "shape": "Sphere" } ] } })");
    preview->trajectoryDotParent = parent;
    preview->_numberOfDots = 50; // clamped to 40
    // At 0.1 per pixel, the pull of 100 left and 200 down becomes a force of 10 right and 20 up,
    // opposite to the pull. The forward 100 in the expected force does not come from these two
    // settings.
    preview->_shootingPowerX = preview->_shootingPowerY = 0.1f;
    Frame();
    ASSERT_EQ(preview->dots().size(), 40u);
    EXPECT_FALSE(parent->IsActiveSelf());

    Frame([] { Input::PointerDown(540, 900); });
    Frame([] { Input::PointerMove(440, 700); }); // pulled 100 left and 200 down
    EXPECT_TRUE(parent->IsActiveSelf());
    const Vector3 force{10, 20, 100};
    // The first dot, one in the middle and the last of the forty. They are compared with
    // DotPosition, which is itself checked against hand-worked numbers below.
    for (int i : {0, 7, 39}) {
        const Vector3 want = preview->DotPosition(i, {0, 0.5f, 0}, force, 0.02f, -9.81f);
        EXPECT_NEAR(Vector3::Distance(preview->dots()[static_cast<size_t>(i)]->transform().position(), want),
                    0, 1e-3f)
            << i;
    }
    // s = 10 + 10 i: dot 1 at h s = 0.4 s of flight.
    const Vector3 d1 = preview->DotPosition(1, {}, force, 0.02f, -9.81f);
    EXPECT_NEAR(d1.x, 4, 1e-4f);
    EXPECT_NEAR(d1.y, 8 - 0.5f * 9.81f * 0.16f, 1e-4f);
    EXPECT_NEAR(d1.z, 2, 1e-4f);
    Frame([] { Input::PointerUp(440, 700); });
    EXPECT_FALSE(parent->IsActiveSelf());
}

TEST_F(Sandbox, TrajectoryTurnsGreenOnlyWhileATeamMateIsInside) {
    std::vector<MeshRenderer*> dots;
    for (int i = 0; i < 2; ++i) {
        auto* d = SceneObject::Create("Dot");
        d->SetTag("TrajectoryIndicator");
        dots.push_back(d->AddComponent<MeshRenderer>());
    }
    // The main game's aim arc is made of these, so a switcher in a level tints it too.
    SceneObject* arcDot = Instantiate(*Assets::Load<Template>("templates/Trajectory Dot.template.json"));
    ASSERT_NE(arcDot, nullptr);
    dots.push_back(arcDot->GetComponent<MeshRenderer>());
    auto* volume = SceneObject::Create("Switcher");
    auto* box = volume->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {2, 2, 2};
    auto* switcher = volume->AddComponent<TrajectoryColorSwitcher>();
    switcher->defaultMaterial.color = Color::white();
    switcher->greenMaterial.color = Color{0, 1, 0, 1};
    // Walkers start at x = 10, well outside the volume, which reaches from -1 to 1. They are
    // kinematic, so they stay where the test puts them and cross the trigger only when moved.
    auto walker = [](const char* tag) {
        auto* o = SceneObject::Create(tag);
        o->SetTag(tag);
        o->transform().SetPosition({10, 0, 0});
        o->AddComponent<CapsuleCollider>();
        o->AddComponent<Rigidbody>()->isKinematic = true;
        return o;
    };
    SceneObject* npc = walker("NPC");
    SceneObject* other = walker("Enemy");
    // Red has to be checked as well as green, because the default white also has a green channel
    // of 1.
    auto green = [&] {
        int n = 0;
        for (auto* m : dots)
            n += m->materials[0].color.g == 1 && m->materials[0].color.r == 0;
        return n;
    };
    // One frame with everybody outside, so that the moves below count as entries.
    Frame();
    // The enemy stays in the volume for the rest of the test, so the later changes of colour are
    // caused by the team mate alone.
    other->transform().SetPosition({0, 0, 0});
    Frame();
    EXPECT_EQ(green(), 0);

    npc->transform().SetPosition({0, 0, 0});
    Frame();
    EXPECT_EQ(green(), 3);
    // With the entry frame this is about 1.92 s, just short of the two seconds; the next 0.2 s
    // takes it past them.
    RunSeconds(1.9);
    EXPECT_EQ(green(), 3);
    RunSeconds(0.2);
    EXPECT_EQ(green(), 0); // two seconds after he came in, though he is still inside

    // Leaving and coming back is a new entry, which turns the dots green again after the time had
    // run out.
    npc->transform().SetPosition({10, 0, 0});
    Frame();
    npc->transform().SetPosition({0, 0, 0});
    Frame();
    EXPECT_EQ(green(), 3);
    // Only a frame or so after entering, so the two seconds cannot be what ends the green here.
    npc->transform().SetPosition({10, 0, 0});
    Frame();
    EXPECT_EQ(green(), 0); // at once when he leaves
}

TEST_F(Sandbox, ForcedShootMakesThePlayerShootOncePerEntry) {
    auto* volume = SceneObject::Create("Forced Shoot Area");
    auto* box = volume->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {4, 4, 4};
    volume->AddComponent<ForcedShoot>();
    // The two footballers differ only in their tag, so a difference in behaviour must come from
    // it. The second collider makes one crossing touch the trigger twice, which must still give a
    // single shot.
    auto footballer = [](const char* tag) {
        auto* o = SceneObject::Create(tag);
        o->SetTag(tag);
        o->transform().SetPosition({10, 0, 0});
        o->AddComponent<CapsuleCollider>();
        o->AddComponent<BoxCollider>(); // a second collider crossing with him
        o->AddComponent<Rigidbody>()->isKinematic = true;
        return o->AddComponent<Vantoro::PlayerMovement>();
    };
    Vantoro::PlayerMovement* player = footballer("Player");
    Vantoro::PlayerMovement* mate = footballer("NPC");
    // Shared by both listeners, so a shot by the team mate would push the total above the expected
    // number.
    int shots = 0;
    for (auto* pm : {player, mate})
        pm->OnAnimationStateChange.AddListener(
            this, std::function<void(Vantoro::PlayerAnimationState)>([&](Vantoro::PlayerAnimationState s) {
                shots += s == Vantoro::PlayerAnimationState::Shooting;
            }));
    Frame();
    // Both enter in the same frame, and a total of 1 with the player in the Shoot state means that
    // the team mate was ignored.
    mate->transform().SetPosition({0, 0, 0});
    player->transform().SetPosition({0, 0, 0});
    Frame();
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(player->State(), Vantoro::PlayerMovement::PlayerState::Shoot);
    // Standing in the volume must not fire again; the next shot needs an exit and a new entry.
    RunSeconds(0.5);
    EXPECT_EQ(shots, 1);
    player->transform().SetPosition({10, 0, 0});
    Frame();
    player->transform().SetPosition({0, 0, 0});
    Frame();
    EXPECT_EQ(shots, 2);
}

} // namespace
