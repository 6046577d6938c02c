// The explosive course: the ball supply and its delayed screen, the end of the run, how hard a ball
// must hit a barrel, what a blast knocks loose, and why a loose brick no longer ends the run.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Assets.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/presentation/BasicCameraShake.h"
#include "game/prototypes/explosive/BallCollider.h"
#include "game/prototypes/explosive/BallLifetime.h"
#include "game/prototypes/explosive/DeathCollider.h"
#include "game/prototypes/explosive/DestroyOnHit.h"
#include "game/prototypes/explosive/DistancePercentageCalculator.h"
#include "game/prototypes/explosive/ExplosiveTarget.h"
#include "game/prototypes/explosive/GameManager.h"
#include "game/prototypes/explosive/PlayerMover.h"
#include "game/prototypes/explosive/ProgressBar.h"
#include "game/prototypes/explosive/UIManager.h"
#include "game/prototypes/explosive/WallBrick.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace ExplosiveShootBall;

namespace {

// Builds a small course in code for each test, lets simulated time pass, then checks the panels,
// the objects and the recorded logs and traces. SetUp makes the scene, its four panels and a
// UIManager wired to them; a test then adds a manager through Match and barrels, bricks or balls
// through the other helpers. Tests that need a moving rig put it together themselves. The pointers
// belong to the current scene: Fresh renews those of the interface, but gm is set only by Match,
// so after Fresh it must not be used until Match has run again.
class ExplosiveShoot : public testing_support::EngineTest {
protected:
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    SceneObject *hud = nullptr, *won = nullptr, *lost = nullptr, *outOfBalls = nullptr;
    Text* counter = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        BuildUi();
    }
    /// An empty world again, for the next case of a table.
    void Fresh() {
        Engine::Reset();
        // The recorder is emptied along with the world; otherwise a search such as Logged("blew
        // up") could find the line of the case before and hide a missing one, or report one that
        // should not be there.
        rec.logs.clear();
        rec.trace.clear();
        BuildUi();
    }
    void BuildUi() {
        SceneManager::CreateScene("Course");
        auto panel = [](const char* name, bool active) {
            auto* o = SceneObject::Create(name);
            o->SetActive(active);
            return o;
        };
        hud = panel("HUD", true);
        // The panels start as they would in play, HUD on and the three end screens off, so an end
        // screen found active later was switched on during the test.
        won = panel("Won", false);
        lost = panel("Lost", false);
        outOfBalls = panel("Out", false);
        counter = SceneObject::Create("Counter")->AddComponent<Text>();
        auto* canvas = SceneObject::Create("Canvas");
        ui = canvas->AddComponent<UIManager>();
        ui->hud = hud;
        ui->wonPanel = won;
        ui->lostPanel = lost;
        ui->outOfBallsPanel = outOfBalls;
        ui->_ballCounterText = counter;
    }
    void Match(int balls) {
        auto* o = SceneObject::Create("Game Manager");
        // The component is added to an inactive object so that maxBallCount is in place before the
        // manager becomes active. The frame at the end lets it start, after which the counter
        // already shows the supply.
        o->SetActive(false);
        gm = o->AddComponent<GameManager>();
        gm->maxBallCount = balls;
        o->SetActive(true);
        RunFrames(1);
    }
    /// A static barrel with a box collider at `at`.
    ExplosiveTarget* Barrel(Vector3 at, const char* name = "Barrel") {
        auto* o = SceneObject::Create(name);
        o->SetTag("Explosive");
        o->transform().SetPosition(at);
        // One unit deep, so for a barrel at z 5 the near face is at 4.5. A ball of radius 0.28
        // flying from z 0 touches it after about 4.22 units; the waiting times in the tests build
        // on that distance.
        o->AddComponent<BoxCollider>()->size = {1, 1.3f, 1};
        o->AddComponent<MeshRenderer>();
        auto* target = o->AddComponent<ExplosiveTarget>();
        target->explosionVFX = Assets::Load<Template>("templates/prototypes/Explosion.template.json");
        return target;
    }
    WallBrick* Brick(Vector3 at, Transform* wall = nullptr) {
        auto* o = SceneObject::Create("Brick");
        o->SetTag("Wall");
        // The parent comes first and the world position after it, so the brick ends up at `at`
        // whatever the pose of the wall.
        if (wall) o->transform().SetParent(wall, false);
        o->transform().SetPosition(at);
        // Kinematic until a blast loosens it: the brick keeps its place in the wall without a
        // floor to stand on.
        o->AddComponent<Rigidbody>()->isKinematic = true;
        o->AddComponent<BoxCollider>()->size = {0.98f, 0.58f, 0.5f};
        return o->AddComponent<WallBrick>();
    }
    /// A free ball flying at `velocity` from `at`, without gravity.
    SceneObject* Ball(Vector3 at, Vector3 velocity) {
        auto* o = SceneObject::Create("Ball");
        o->transform().SetPosition(at);
        auto* body = o->AddComponent<Rigidbody>();
        // Without gravity the ball keeps its height and its given speed on the way, so the speed
        // at impact is the one the test names.
        body->useGravity = false;
        o->AddComponent<SphereCollider>()->radius = 0.28f;
        o->AddComponent<BallCollider>();
        body->SetVelocity(velocity);
        return o;
    }
};

TEST_F(ExplosiveShoot, TheLastBallIsNotCountedAndTheOutOfBallsScreenFollowsFiveSecondsLater) {
    Match(3);
    EXPECT_EQ(counter->text, "3");
    std::vector<std::string> shown;
    for (int shot = 0; shot < 3; ++shot) {
        gm->BallShot();
        shown.push_back(counter->text);
    }
    // The supply goes 3, 2, 1 and stays at 1: the third shot raises PlayerOutOfBalls instead of
    // lowering the count.
    EXPECT_EQ(shown, (std::vector<std::string>{"2", "1", "1"}));
    EXPECT_EQ(gm->CurrentBallCount, 1);
    EXPECT_TRUE(gm->PlayerOutOfBalls);
    // 4.9 s falls just short of the five seconds and the 0.2 s below goes just past them, so the
    // pair pins the delay from both sides. Until then the player may still move.
    RunSeconds(4.9);
    EXPECT_FALSE(outOfBalls->IsActiveSelf());
    EXPECT_TRUE(gm->PlayerCanMove);
    RunSeconds(0.2);
    EXPECT_TRUE(outOfBalls->IsActiveSelf());
    EXPECT_FALSE(hud->IsActiveSelf());
    EXPECT_FALSE(gm->PlayerCanMove);
}

TEST_F(ExplosiveShoot, ARunWonOrLostDuringTheOutOfBallsWaitKeepsItsOwnScreen) {
    for (bool win : {true, false}) {
        Fresh();
        // With a supply of one, the first shot is also the last and starts the wait at once. The
        // run ends 2 s into it and the panels are read at 6 s, after the moment at which the
        // out-of-balls screen would have come up.
        Match(1);
        gm->BallShot();
        RunSeconds(2);
        win ? gm->PlayerWon() : gm->PlayerHitTheWall();
        RunSeconds(4);
        EXPECT_EQ(won->IsActiveSelf(), win);
        EXPECT_EQ(lost->IsActiveSelf(), !win);
        EXPECT_FALSE(outOfBalls->IsActiveSelf()) << (win ? "won" : "lost");
    }
}

TEST_F(ExplosiveShoot, EveryPanelHidesTheOthersAndTheEndOfTheRunStopsTheRig) {
    Match(5);
    auto* rig = SceneObject::Create("Rig");
    rig->AddComponent<PlayerMover>()->movementSpeed = 6;
    RunSeconds(1);
    // A speed of 6 for one second gives z 6; the tolerance leaves room for a little travel more or
    // less, depending on the frame in which the rig starts.
    EXPECT_NEAR(rig->transform().position().z, 6.0f, 0.15f);
    gm->PlayerHitTheWall();
    EXPECT_TRUE(lost->IsActiveSelf());
    EXPECT_FALSE(hud->IsActiveSelf());
    EXPECT_TRUE(gm->PlayerOutOfBalls) << "no further shots count";
    // The position at the end of the run is kept and compared a second later. A rig still moving
    // would be about 6 units further on.
    const float z = rig->transform().position().z;
    RunSeconds(1);
    EXPECT_FLOAT_EQ(rig->transform().position().z, z);
    // A second ending is reported on purpose: the won panel must replace the lost one, not appear
    // beside it.
    gm->PlayerWon();
    EXPECT_TRUE(won->IsActiveSelf());
    EXPECT_FALSE(lost->IsActiveSelf());
}

TEST_F(ExplosiveShoot, ASecondManagerRemovesItsWholeObject) {
    Match(2);
    auto* second = SceneObject::Create("Second");
    second->AddComponent<GameManager>();
    // The removal is looked at after a frame has passed. The first manager must remain the shared
    // instance, and the second must take its whole object along, not just its component.
    RunFrames(1);
    EXPECT_EQ(GameManager::instance.Get(), gm);
    EXPECT_EQ(World::Get().Find("Second"), nullptr);
}

TEST_F(ExplosiveShoot, ReachingTheEndMarkerFillsTheBarAndWins) {
    Match(5);
    auto* end = SceneObject::Create("End");
    end->SetTag("EndMarker");
    // The marker is 10 units ahead and the rig moves at 5 per second, so one second covers 5 of
    // 10, or 50 percent. After 2.2 s it would be at 11, past the marker, which is why the win is
    // expected only at the second check.
    end->transform().SetPosition({0, 0, 10});
    auto* barObject = SceneObject::Create("Bar");
    barObject->AddComponent<UIRect>();
    auto* fill = barObject->AddComponent<Image>();
    auto* bar = barObject->AddComponent<ProgressBar>();
    bar->ValueText = SceneObject::Create("Percent")->AddComponent<Text>();
    auto* rig = SceneObject::Create("Rig");
    rig->AddComponent<PlayerMover>()->movementSpeed = 5;
    rig->AddComponent<DistancePercentageCalculator>();
    RunSeconds(1);
    EXPECT_NEAR(bar->Value, 50.0f, 2.0f);
    EXPECT_NEAR(fill->fillAmount, bar->Value / 100.0f, 0.02f);
    // The label is compared with the drawn fill, not with Value, so text and bar must agree even
    // if the fill differs slightly from the value.
    EXPECT_EQ(bar->ValueText->text, fmt::format("{:.0f}%", fill->fillAmount * 100));
    EXPECT_FALSE(won->IsActiveSelf());
    RunSeconds(1.2);
    EXPECT_TRUE(won->IsActiveSelf());
    EXPECT_GE(rig->transform().position().z, 10.0f);
    // A maximum of zero leaves no ratio to compute; the fill must come out as 0 and not as the
    // result of a division by zero.
    bar->MaxValue = 0;
    RunFrames(1);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0) << "a bar without a maximum shows empty";
}

TEST_F(ExplosiveShoot, ACourseWithoutAnEndMarkerIsLoggedAndDoesNotWin) {
    Match(5);
    auto* rig = SceneObject::Create("Rig");
    // No marker exists in this scene. The missing distance must be reported and must not be taken
    // for a distance of zero, which would win the run at the start.
    rig->AddComponent<DistancePercentageCalculator>();
    RunFrames(5);
    EXPECT_TRUE(rec.Logged("no object tagged \"EndMarker\""));
    EXPECT_FALSE(won->IsActiveSelf());
}

TEST_F(ExplosiveShoot, OnlyAHitFasterThanTheThresholdSetsABarrelOff) {
    // The threshold is 150 on the squared speed: about 12.25 units per second.
    for (auto [speed, explodes] : {std::pair{12.0f, false}, std::pair{13.0f, true}}) {
        Fresh();
        ExplosiveTarget* barrel = Barrel({0, 0, 5});
        Ball({0, 0, 0}, {0, 0, speed});
        // Long enough for the slower ball too: 4.22 units at 12 per second take about 0.35 s. A
        // barrel left whole was therefore hit, not missed.
        RunSeconds(0.6);
        EXPECT_EQ(barrel->HasExploded(), explodes) << "speed " << speed;
        EXPECT_EQ(rec.Logged("blew up"), explodes);
    }
}

TEST_F(ExplosiveShoot, ABarrelHitHardGoesWithAFlashAndTheFastHitOfAnUntaggedObjectDoesNothing) {
    ExplosiveTarget* barrel = Barrel({0, 0, 5});
    // The speed of 30 gives 900 squared, far over the threshold, so the missing tag is the only
    // thing that can keep this barrel whole.
    barrel->sceneObject().SetTag("Untagged");
    Ball({0, 0, 0}, {0, 0, 30});
    RunSeconds(0.5);
    EXPECT_FALSE(barrel->HasExploded());

    auto* camera = SceneObject::Create("Camera");
    // The camera starts away from the origin, so the check at the end proves a return to its own
    // place and not merely to zero.
    camera->transform().SetLocalPosition({0, 3, -2});
    camera->AddComponent<Vantoro::BasicCameraShake>();
    ExplosiveTarget* live = Barrel({5, 0, 5}, "Live");
    Ball({5, 0, 0}, {0, 0, 30});
    // The ball arrives after about 0.14 s, so this looks roughly a tenth of a second into the
    // blast: the camera is still shaking and the hidden barrel object still exists.
    RunSeconds(0.25);
    ASSERT_TRUE(live->HasExploded());
    EXPECT_NE(camera->transform().localPosition(), Vector3(0, 3, -2)) << "the blast shakes the camera";
    EXPECT_FALSE(live->GetComponent<MeshRenderer>()->IsEnabled()) << "the barrel is hidden at once";
    EXPECT_NE(World::Get().Find("Explosion"), nullptr) << "the blast effect";
    EXPECT_EQ(rec.TraceOf("vibrate").size(), 1u);
    RunSeconds(0.5);
    EXPECT_EQ(World::Get().Find("Live"), nullptr) << "the barrel goes half a second later";
    EXPECT_EQ(camera->transform().localPosition(), Vector3(0, 3, -2)) << "and the camera is back";
    RunSeconds(2);
    EXPECT_EQ(World::Get().Find("Explosion"), nullptr) << "the effect goes two seconds later";
}

TEST_F(ExplosiveShoot, TheBlastLoosensOnlyTheBricksWithinItsRadiusAndNoOtherBarrel) {
    auto* wall = SceneObject::Create("Wall");
    ExplosiveTarget* barrel = Barrel({0, 0.65f, 0});
    // The near brick is about 3.2 units from the barrel and the far one about 7.1, on either side
    // of the radius of 5. The neighbouring barrel is 3 away, well inside, so its staying whole is
    // not a matter of distance.
    barrel->explosionRadius = 5;
    WallBrick* near = Brick({3, 0.3f, 1}, &wall->transform());
    WallBrick* far = Brick({7, 0.3f, 1}, &wall->transform());
    ExplosiveTarget* neighbour = Barrel({-3, 0.65f, 0}, "Neighbour");
    RunFrames(1);
    barrel->Explode();
    barrel->Explode(); // a second hit within the half second blows nothing up twice
    EXPECT_EQ(rec.TraceOf("vibrate").size(), 1u);

    // A loosened brick changes in four ways together: it reports itself loose, loses the wall tag,
    // leaves its parent and is handed to the physics. The far brick must show none of them.
    EXPECT_TRUE(near->IsLoose());
    EXPECT_EQ(near->sceneObject().tag(), "Untagged");
    EXPECT_EQ(near->transform().parent(), nullptr);
    EXPECT_FALSE(near->GetComponent<Rigidbody>()->isKinematic);
    EXPECT_FALSE(far->IsLoose());
    EXPECT_EQ(far->sceneObject().tag(), "Wall");
    EXPECT_EQ(far->transform().parent(), &wall->transform());
    EXPECT_FALSE(neighbour->HasExploded());

    const Vector3 before = near->transform().position();
    RunSeconds(0.3);
    EXPECT_GT(near->transform().position().x, before.x) << "pushed away from the blast";
    EXPECT_FLOAT_EQ(far->transform().position().x, 7);
}

TEST_F(ExplosiveShoot, ALooseBrickFallsThroughAfterFiveSecondsAndGoesThreeLater) {
    WallBrick* brick = Brick({1, 0.3f, 0});
    brick->OnExplosion({0, 0, 0}, 10, 5);
    // The brick's times count from OnExplosion: at 4.9 s the collider is on, at 5.1 s it is off
    // with the object still there, and at 8.1 s, past five plus three, the object is gone.
    RunSeconds(4.9);
    EXPECT_TRUE(brick->GetComponent<BoxCollider>()->IsEnabled());
    RunSeconds(0.2);
    EXPECT_FALSE(brick->GetComponent<BoxCollider>()->IsEnabled());
    EXPECT_NE(World::Get().Find("Brick"), nullptr);
    RunSeconds(3);
    EXPECT_EQ(World::Get().Find("Brick"), nullptr);
}

TEST_F(ExplosiveShoot, TheRigDiesOnAWallBrickOrABarrelButNotOnALooseBrick) {
    struct Case {
        const char* what;
        bool loose;
        bool barrel;
        bool dies;
    };
    for (const Case& c : {Case{"wall brick", false, false, true}, Case{"loose brick", true, false, false},
                          Case{"barrel", false, true, true}}) {
        Fresh();
        Match(5);
        if (c.barrel) {
            Barrel({0, 0.65f, 4});
        } else {
            WallBrick* brick = Brick({0, 0.3f, 4});
            if (c.loose) {
                // OnExplosion turns isKinematic off, so it must be called before the flag is set
                // back. The other way round, the brick would drop before the rig reached it.
                brick->OnExplosion({0, 0.3f, 10}, 0, 5);
                brick->GetComponent<Rigidbody>()->isKinematic = true; // keep it in the rig's way
            }
        }
        auto* rig = SceneObject::Create("Rig");
        rig->AddComponent<Rigidbody>()->isKinematic = true;
        auto* hull = rig->AddComponent<BoxCollider>();
        hull->isTrigger = true;
        // The hull reaches 0.8 ahead of the rig and down to the ground. At 5 units per second it
        // meets a brick's face at z 3.75 after about 0.6 s, and in 1.5 s it passes right through,
        // so surviving the loose brick means it was really touched.
        hull->size = {1.8f, 1.6f, 1.6f};
        hull->center = {0, 0.8f, 0};
        rig->AddComponent<DeathCollider>();
        rig->AddComponent<PlayerMover>()->movementSpeed = 5;
        RunSeconds(1.5);
        EXPECT_EQ(lost->IsActiveSelf(), c.dies) << c.what;
        EXPECT_EQ(gm->PlayerCanMove, !c.dies) << c.what;
    }
}

TEST_F(ExplosiveShoot, ABallEndsItsLifeAndTheCleanUpVolumeSparesExcludedTags) {
    auto* ball = Ball({0, 50, 0}, {});
    auto* life = ball->AddComponent<BallLifetime>();
    life->ballLifetime = 1;
    // Destroyer starts the countdown. With a lifetime of 1 the collider is off at 1.05 s, and the
    // ball itself is gone by the check three seconds later.
    life->Destroyer();
    RunSeconds(1.05);
    EXPECT_FALSE(ball->GetComponent<SphereCollider>()->IsEnabled());
    RunSeconds(3);
    EXPECT_EQ(World::Get().Find("Ball"), nullptr);

    auto* volume = SceneObject::Create("Kill Floor");
    auto* box = volume->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {20, 1, 20};
    volume->AddComponent<DestroyOnHit>()->excludedTags = {"Player"};
    for (const char* tag : {"Player", "Untagged"}) {
        // Both objects sit at the origin, inside the volume, and differ in their tag alone. The
        // tag doubles as the name, so Find tells which one survived.
        auto* o = SceneObject::Create(tag);
        o->SetTag(tag);
        o->AddComponent<Rigidbody>()->isKinematic = true;
        o->AddComponent<SphereCollider>();
    }
    RunFrames(3);
    EXPECT_NE(World::Get().Find("Player"), nullptr);
    EXPECT_EQ(World::Get().Find("Untagged"), nullptr);
}

} // namespace
