// Defenders as the template builds them: asleep until the carried ball comes into the look-out,
// the chase that cuts the carrier off, the tackle a frame after coming within reach, the removal
// ten seconds later; and the spawn points.
#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneLoader.h"
#include "game/npc/DefenderEnemy.h"
#include "game/npc/EnemyAI.h"
#include "game/npc/EnemyPositionSetter.h"
#include "game/player/support/TestFootballers.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

#include <set>

using namespace engine;
using namespace Vantoro;
using namespace test_footballers;
using St = EnemyAI::EnemyAIState;

namespace {

// Returns null after a failed load, so callers have to check. EXPECT is used because a fatal
// ASSERT cannot stand in a function that returns a value. The half turn makes him face -z, toward
// the origin where the carrier starts.
SceneObject* SpawnDefender(Vector3 at) {
    std::string error;
    auto t = Assets::Load<Template>("templates/Defender.template.json", &error);
    EXPECT_TRUE(t) << error;
    return t ? Instantiate(*t, at, Quaternion::Euler(0, 180, 0)) : nullptr;
}

// A defender at z 30 looks toward a carrier who starts at the origin with the ball half a unit
// ahead of him. Tests move the carrier by hand and let frames run, so distances are known exactly.
class Defender : public testing_support::EngineTest {
protected:
    SceneObject* defender = nullptr;
    EnemyAI* chase = nullptr;
    SceneObject* carrier = nullptr;
    TestBall ball;

    void SetUp() override {
        EngineTest::SetUp();
        defender = SpawnDefender({0, 0, 30});
        // A fatal failure returns from SetUp here, before the null pointer would be used.
        ASSERT_TRUE(defender);
        chase = defender->GetComponent<EnemyAI>();
        // A carrier: a kinematic trigger capsule tagged "Player", his ball carried ahead of him.
        carrier = SceneObject::Create("Carrier");
        carrier->SetTag("Player");
        auto* body = carrier->AddComponent<Rigidbody>();
        // Kinematic and without gravity, he stays where PlaceCarrier puts him, while his trigger
        // can still be noticed by the defender.
        body->isKinematic = true;
        body->useGravity = false;
        auto* capsule = carrier->AddComponent<CapsuleCollider>();
        capsule->isTrigger = true;
        // A centre at 0.9 with height 1.8 makes the capsule reach from the ground at 0 up to 1.8.
        capsule->center = {0, 0.9f, 0};
        capsule->radius = 0.3f;
        capsule->height = 1.8f;
        ball = MakeBall({0, 0.22f, 0.5f});
        // As a child of the carrier the ball moves along with every PlaceCarrier call, which is
        // what wakes the defender. The shot-ball test has to detach it first.
        ball.ball->transform().SetParent(&carrier->transform());
        ball.ball->sceneObject().SetTag("Ball");
        PlaceCarrier({0, 0, 0});
        RunFrames(1);
    }
    void PlaceCarrier(Vector3 p) { carrier->transform().SetPosition(p); }
    std::vector<std::string> Trace() const {
        std::vector<std::string> out;
        for (const auto& e : rec.TraceOf("defender"))
            out.push_back(std::string(e["name"]) + ":" + std::string(e["state"]));
        return out;
    }
    Animator* Model() const { return defender->GetComponentInChildren<Animator>(); }
};

TEST_F(Defender, HeWaitsUntilTheCarrierIsNearThenCutsHimOffTacklesAndGoes) {
    EXPECT_FALSE(chase->IsEnabled()) << "asleep until the carried ball comes";
    EXPECT_EQ(defender->transform().Find("Body")->sceneObject().tag(), "Enemy");
    // The ball is then at z 20.5, still 9.5 from the defender.
    PlaceCarrier({0, 0, 20}); // outside his look-out (8 deep)
    RunFrames(5);
    EXPECT_EQ(chase->CurrentState(), St::Waiting);
    EXPECT_EQ(defender->transform().position(), Vector3(0, 0, 30));

    // The ball comes to z 24.5, 5.5 in front of him. The carrier stands 2 to the side, so that the
    // run has a sideways part to check.
    PlaceCarrier({2, 0, 24});
    RunFrames(4); // the ball's entry wakes him, a later physics step shows him the carrier
    EXPECT_TRUE(chase->IsEnabled());
    EXPECT_EQ(chase->CurrentState(), St::RunningToPlayer);
    EXPECT_EQ(chase->PlayerTransform(), &carrier->transform());
    RunFrames(10);
    const Vector3 d = defender->transform().position();
    EXPECT_GT(d.x, 0.1f) << "he runs at the carrier";
    EXPECT_LT(d.z, 30);
    // He looks one unit beyond the carrier along his run, to cut him off.
    const Vector3 look = defender->transform().forward();
    // The carrier at z 24 faces +z, so one unit beyond him is z 25. A dot product above 0.99
    // allows about 8 degrees, which covers the turning still going on.
    const Vector3 aim = (Vector3(2, 0, 25) - d).Normalized();
    EXPECT_GT(Vector3::Dot(look, aim), 0.99f);

    // The carrier stands in reach after the defender's move: the tackle comes a frame later.
    PlaceCarrier(defender->transform().position() + Vector3(0, 0, -1.0f));
    RunFrames(1);
    EXPECT_EQ(chase->CurrentState(), St::NearPlayer);
    RunFrames(1);
    EXPECT_EQ(chase->CurrentState(), St::Useless);
    EXPECT_THAT(Trace(),
                testing::ElementsAre("Defender:RunningToPlayer", "Defender:NearPlayer", "Defender:Useless"));
    // The two runs bracket the ten seconds: at 9.8 he is still there, at 10.2 he is gone.
    RunSeconds(9.8);
    EXPECT_TRUE(World::Get().Find("Defender"));
    RunSeconds(0.4);
    EXPECT_FALSE(World::Get().Find("Defender"));
}

// The reach is a strict comparison: at the tackle distance itself he keeps running, and a
// hundredth of a unit nearer he is near the player.
TEST_F(Defender, ExactlyTheTackleDistanceAwayHeRunsOn) {
    // Enabled by hand, so the test does not depend on the ball's entry to wake him.
    chase->SetEnabled(true);
    chase->speed = 0; // he stands, so the distance after his move is exact
    PlaceCarrier({0, 0, 30 - chase->tackleDistance});
    RunFrames(3);
    EXPECT_EQ(chase->CurrentState(), St::RunningToPlayer);
    PlaceCarrier({0, 0, 30 - chase->tackleDistance + 0.01f});
    RunFrames(1);
    EXPECT_EQ(chase->CurrentState(), St::NearPlayer);
}

// Waking depends on the ball's tag and not just on its place: at z 25 it is well within the
// look-out but is tagged as shot.
TEST_F(Defender, AShotBallFlyingThroughDoesNotWakeHim) {
    // Far behind, so that later, when the ball does wake the defender, there is no carrier to run
    // at.
    carrier->transform().SetPosition({0, 0, -50});
    ball.ball->transform().SetParent(nullptr);
    ball.ball->sceneObject().SetTag("ShotBall");
    ball.ball->SetPosition({0, 1, 25});
    RunFrames(4);
    EXPECT_FALSE(chase->IsEnabled());
    // The ball has to leave the look-out before it returns with the other tag, because waking
    // comes from an entry and a ball already inside would not make a new one.
    ball.ball->SetPosition({0, 1, 60});
    RunFrames(4);
    ball.ball->sceneObject().SetTag("Ball");
    ball.ball->SetPosition({0, 1, 26});
    RunFrames(4);
    EXPECT_TRUE(chase->IsEnabled());
    EXPECT_EQ(chase->CurrentState(), St::Waiting) << "awake, but no carrier in sight";
}

TEST_F(Defender, WithoutAnAnimatorHeSaysSo) {
    auto* bare = SceneObject::Create("Bare Defender");
    bare->AddComponent<EnemyAI>();
    RunFrames(1);
    EXPECT_TRUE(rec.Logged("Enemy Does not have a animator"));
    EXPECT_TRUE(chase->animator) << "the template's defender has his";
}

// MakeSetter builds a setter with numbered points and enemies. Points stand at z 10 with x equal
// to their index, and enemies start at z -100, so an enemy's position tells whether it was placed
// and at which point.
class SpawnPoints : public testing_support::EngineTest {
protected:
    EnemyPositionSetter* MakeSetter(int points, int enemies) {
        auto* o = SceneObject::Create("Spawns");
        // Kept inactive while the lists are filled, so that the setter does its placing with
        // complete lists once it is activated below.
        o->SetActive(false);
        auto* setter = o->AddComponent<EnemyPositionSetter>();
        for (int i = 0; i < points; ++i) {
            auto* p = SceneObject::Create("Spawn " + std::to_string(i));
            p->transform().SetPosition({static_cast<float>(i), 0, 10});
            setter->positions.emplace_back(&p->transform());
        }
        for (int i = 0; i < enemies; ++i) {
            auto* e = SceneObject::Create("Enemy " + std::to_string(i));
            e->transform().SetPosition({0, 0, -100});
            setter->enemies.emplace_back(&e->transform());
            // Appended in the order of the setter's own list. A test that builds a second setter
            // has to clear this first.
            placed.push_back(e);
        }
        o->SetActive(true);
        RunFrames(1);
        return setter;
    }
    std::vector<SceneObject*> placed;
};

TEST_F(SpawnPoints, EachEnemyGetsASpawnPointOfItsOwn) {
    Random::InitState(7);
    MakeSetter(3, 3);
    std::set<float> xs;
    for (auto* e : placed) {
        EXPECT_EQ(e->transform().position().z, 10);
        xs.insert(e->transform().position().x);
    }
    // Three different x values for three enemies mean that no point was used twice.
    EXPECT_EQ(xs.size(), 3u);
}

TEST_F(SpawnPoints, OneEnemyAmongThreePointsLandsOnAnyOfThem) {
    std::set<float> seen;
    // The seeds are fixed, so the outcome repeats from run to run. With an even choice, 40 draws
    // would miss a given point with chance (2/3)^40, about one in ten million.
    for (uint64_t seed = 0; seed < 40; ++seed) {
        TearDown();
        SetUp();
        // Seeded after SetUp, so nothing drawn while building the scene can shift the choice under
        // test.
        Random::InitState(seed);
        placed.clear();
        auto* setter = MakeSetter(3, 1);
        EXPECT_EQ(setter->positions.size(), 2u) << "the used point is taken out";
        seen.insert(placed[0]->transform().position().x);
    }
    EXPECT_EQ(seen.size(), 3u);
}

// Enemies are served in list order: the first takes the single point, and the second finds none
// and stays at z -100.
TEST_F(SpawnPoints, EnemiesBeyondTheSpawnPointsKeepTheirPlaceWithAWarning) {
    MakeSetter(1, 2);
    EXPECT_EQ(placed[0]->transform().position().z, 10);
    EXPECT_EQ(placed[1]->transform().position().z, -100);
    EXPECT_TRUE(rec.Logged("no spawn point left for \"Enemy 1\""));
}

} // namespace
