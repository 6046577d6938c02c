// The carrier's hit sensor: which contacts lose the run, one hit per footballer, the kicker passing
// through, and the ragdoll the limb colliders become.
#include "engine/animation/Animator.h"
#include "game/player/support/TestFootballers.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace Vantoro;
using namespace test_footballers;
using Hit = PlayerCollisionDetector::HitState;

namespace {

// Puts a carrier with a small animated model at the origin of a fresh match and writes the
// manager's events into a journal in the order they arrive. A test then places a tagged box
// against him, runs a frame or two and reads the outcome from the journal, the animator and the
// bodies.
class HitSensor : public testing_support::EngineTest {
protected:
    GameManager* gm = nullptr;
    TestFootballer carrier;
    Animator* animator = nullptr;
    Rigidbody* shin = nullptr;
    std::vector<std::string> journal;

    void SetUp() override {
        EngineTest::SetUp();
        Paths::SetPersistentDataPath(TempDir());
        gm = MakeMatch();
        gm->onPlayerHitAnEnemy.AddListener(this,
                                           std::function<void()>([this] { journal.push_back("enemy"); }));
        gm->onPlayerHitAnObstacle.AddListener(
            this, std::function<void()>([this] { journal.push_back("obstacle"); }));
        gm->onIsPlayerMovementLock.AddListener(this, std::function<void(bool)>([this](bool l) {
                                                   journal.push_back(l ? "locked" : "unlocked");
                                               }));
        carrier = MakeFootballer("Carrier", {0, 0, 0}, "Player", true, [this](SceneObject* root) {
            SceneObject* model = Child(root, "Model", {0, 0, 0});
            model->SetTag("CharacterGFX");
            animator = model->AddComponent<Animator>();
            SceneObject* leg = Child(model, "LeftLowerLeg", {-0.1f, 0.5f, 0});
            // The shin starts kinematic, held by the model. The tests read this flag to see
            // whether the ragdoll has been let go.
            shin = leg->AddComponent<Rigidbody>();
            shin->isKinematic = true;
            auto* c = leg->AddComponent<CapsuleCollider>();
            c->radius = 0.05f;
            c->height = 0.34f;
            SceneObject* arm = Child(model, "LeftUpperArm", {-0.2f, 1.3f, 0});
            arm->AddComponent<BoxCollider>()->size = {0.08f, 0.26f, 0.08f}; // rides on no body of its own
            // A counterexample for the limb search: it has a collider but is inactive, so it must
            // not add a third entry to RagdollColliders().
            SceneObject* spare = Child(model, "Spare Boot", {0.3f, 0.1f, 0});
            spare->SetActive(false);
            spare->AddComponent<BoxCollider>();
        });
        carrier.roles->MakePlayer();
        RunFrames(1);
        // Events raised while the match and the carrier were set up must not count, because the
        // tests compare the journal as a whole.
        journal.clear();
    }
    void TearDown() override {
        journal.clear();
        EngineTest::TearDown();
    }
    // The default place is just in front of the carrier at the origin: with a depth of 0.2 around
    // z 0.35 the box spans z 0.25 to 0.45 and y 0.75 to 1.05.
    SceneObject* Touching(const std::string& tag, Vector3 at = {0, 0.9f, 0.35f}) {
        auto* o = SceneObject::Create(tag + " Thing");
        o->SetTag(tag);
        o->transform().SetPosition(at);
        o->AddComponent<BoxCollider>()->size = {0.3f, 0.3f, 0.2f};
        return o;
    }
};

TEST_F(HitSensor, TheLimbCollidersBecomeTriggersAndTheSensorsBallAndBodyKeepTheirRole) {
    const auto& limbs = carrier.hits->RagdollColliders();
    ASSERT_EQ(limbs.size(), 2u) << "the shin and the arm; not the inactive spare, the capsule or the sensors";
    for (const auto& c : limbs) {
        EXPECT_TRUE(c->isTrigger);
        EXPECT_EQ(c->sceneObject().tag(), "Untagged");
    }
}

TEST_F(HitSensor, OnlyTheCarrierIsHitAndOnlyByEnemiesAndObstacles) {
    struct Case {
        const char* tag;
        const char* footballerTag;
        std::vector<std::string> expected;
    } cases[] = {
        {"Enemy", "Player", {"enemy", "locked"}},
        {"Obstacle", "Player", {"obstacle", "locked"}},
        {"Ball", "Player", {}},
        {"Obstacle", "NPC", {}}, // the kicker from his kick on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " against " + c.footballerTag);
        // A hit switches the sensor off and ends the game, so each case needs a new match. The
        // first pass discards the set-up made by the test framework, and the framework's own
        // TearDown closes the last one.
        TearDown();
        SetUp();
        carrier.root->SetTag(c.footballerTag);
        Touching(c.tag);
        RunFrames(2);
        EXPECT_EQ(journal, c.expected);
        const bool hit = !c.expected.empty();
        EXPECT_EQ(carrier.hits->TriggerDetectionIsActive(), !hit);
        EXPECT_EQ(animator->IsEnabled(), !hit);
        EXPECT_EQ(carrier.root->GetComponent<Rigidbody>()->isKinematic, !hit);
        EXPECT_EQ(shin->isKinematic, !hit);
        EXPECT_EQ(gm->isGameOver, hit);
    }
}

// Two boxes, one in front and one behind, touch him in the same step, and a third arrives at his
// side after the hit. The counter must stay at 1 through both situations.
TEST_F(HitSensor, ASecondContactInTheSameStepOrLaterIsNotAHit) {
    int hits = 0;
    carrier.hits->OnPlayerHit.AddListener(this, std::function<void(Hit)>([&](Hit) { ++hits; }));
    Touching("Enemy");
    Touching("Obstacle", {0, 0.9f, -0.35f});
    RunFrames(2);
    EXPECT_EQ(hits, 1);
    // Two entries mean one contact event and one lock. Which of the two boxes won is left open,
    // since the order of contacts within a step is not part of the rule.
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal.back(), "locked");
    Touching("Enemy", {0.35f, 0.9f, 0});
    RunFrames(2);
    EXPECT_EQ(hits, 1) << "one hit per footballer";
}

TEST_F(HitSensor, TheRagdollPushesEachLimbWithItsOwnBodyUpAndForwardByTheFrameTime) {
    // The expected throw of 2 up and 2 forward depends on the step length, so it is pinned here.
    Time::SetFixedDeltaTime(1.0f / 60.0f);
    // Starts at a value the throw cannot give, so a handler that is never called fails the checks
    // below.
    Vector3 v(9, 9, 9);
    // Heard right after the detector's own handler has thrown the ragdoll, inside the same step.
    carrier.hits->OnPlayerHit.AddListener(this, std::function<void(Hit)>([&](Hit) { v = shin->velocity(); }));
    Touching("Obstacle");
    RunFrames(1);
    ASSERT_FALSE(carrier.hits->TriggerDetectionIsActive());
    EXPECT_FALSE(shin->isKinematic);
    EXPECT_NEAR(v.x, 0.0f, 1e-4f);
    EXPECT_NEAR(v.y, 2.0f, 1e-4f);
    EXPECT_NEAR(v.z, 2.0f, 1e-4f);
    for (const auto& c : carrier.hits->RagdollColliders())
        EXPECT_FALSE(c->isTrigger) << c->sceneObject().name();
    RunFrames(30);
    // Thirty frames of a sixtieth are 0.5 s. From 0.5 the throw alone adds 2 * 0.5 = 1, giving
    // 1.5; gravity takes away about 1.23, which leaves the limb near 0.27.
    EXPECT_LT(shin->transform().position().y, 0.5f) << "the limb falls free (a throw without gravity: 1.5)";
    EXPECT_EQ(carrier.root->transform().position(), Vector3(0, 0, 0))
        << "the footballer's own body, freed without gravity, stays where he was hit";
}

} // namespace
