// The playable footballer and the game ball as templates: they load cleanly with the layout the game
// code expects, a whole pass plays out between two footballers through their clips and sensors, and a
// carrier running into an obstacle falls apart as a ragdoll.
#include "engine/animation/Animator.h"
#include "engine/core/Layers.h"
#include "engine/physics/Joint.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneLoader.h"
#include "game/economy/PassScoreGiver.h"
#include "game/match/LevelSystem.h"
#include "game/player/BallAnimationController.h"
#include "game/player/BallInputMover.h"
#include "game/player/PlayerAnimationEvents.h"
#include "game/player/support/TestFootballers.h"
#include "game/presentation/AnimatedBallPosition.h"
#include "support/EngineTest.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

using namespace engine;
using namespace Vantoro;
using namespace test_footballers;

namespace {

// Loads the real template assets and checks them in two ways: the layout tests look for the
// objects, components and references the game code relies on, and the play tests run whole scenes
// of a pass or a fall. Spawn brings in a template, Ground gives the bodies something to land on
// and BodyOf reaches into the ragdoll.
class Templates : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Paths::SetPersistentDataPath(TempDir());
    }
    void TearDown() override { EngineTest::TearDown(); }
    // Loads and places one template, with the loader's message as the failure text. It returns
    // null on failure because the framework's fatal checks cannot be used in a function that
    // returns a value, so callers that need the object assert on it themselves. Without a tag
    // argument the template's own tag stays.
    SceneObject* Spawn(const std::string& name, Vector3 at, const char* tag = nullptr) {
        std::string error;
        auto t = Assets::Load<Template>("templates/" + name + ".template.json", &error);
        EXPECT_TRUE(t) << error;
        if (!t) return nullptr;
        SceneObject* o = Instantiate(*t, at, Quaternion::identity());
        EXPECT_TRUE(o) << name;
        if (o && tag) o->SetTag(tag);
        return o;
    }
    // The box is 1 high and centred at y -0.5, so its top lies at y 0. It reaches from -15 to 15
    // in x and from -20 to 100 in z, which covers each place the play tests use.
    static void Ground() {
        auto* g = SceneObject::Create("Ground");
        g->SetTag("Ground");
        g->SetLayer(12);
        g->transform().SetPosition({0, -0.5f, 40});
        g->AddComponent<BoxCollider>()->size = {30, 1, 120};
    }
    // The bone path starts below the hips; a missing bone and a bone without a body both give
    // null.
    static Rigidbody* BodyOf(SceneObject* root, const char* bone) {
        Transform* t = root->transform().Find(std::string("Footballer Model/Hips/") + bone);
        return t ? t->sceneObject().GetComponent<Rigidbody>() : nullptr;
    }
};

TEST_F(Templates, TheFootballerLoadsWithTheLayoutTheGameExpects) {
    SceneObject* f = Spawn("Footballer", {0, 0, 0});
    ASSERT_TRUE(f);
    // The loader reports trouble through the log, so a footballer that loads but leaves an error
    // or a warning behind fails here.
    EXPECT_EQ(rec.CountLogs(LogLevel::Error), 0);
    EXPECT_EQ(rec.CountLogs(LogLevel::Warning), 0);
    EXPECT_EQ(f->tag(), "NPC");
    EXPECT_EQ(f->layer(), Layers::NameToLayer("Player"));
    auto* body = f->GetComponent<Rigidbody>();
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->isKinematic);
    ASSERT_TRUE(f->GetComponent<CapsuleCollider>());
    EXPECT_TRUE(f->GetComponent<CapsuleCollider>()->isTrigger);
    auto* movement = f->GetComponent<PlayerMovement>();
    ASSERT_TRUE(movement);
    EXPECT_EQ(movement->dotCount, 12);
    // Compares the resolved reference with the child found by name, which proves that the link
    // inside the template points into this copy.
    EXPECT_EQ(movement->shootPosition.Get(), f->transform().Find("Shoot Position"));
    // These three start disabled because the same template serves as carrier and as team-mate;
    // giving him a role switches on what he needs.
    for (Component* c : std::vector<Component*>{movement, f->GetComponent<NpcBallCatcher>(),
                                                f->GetComponent<PlayerCollisionDetector>()}) {
        ASSERT_TRUE(c);
        EXPECT_FALSE(c->IsEnabled()) << c->TypeName() << " waits for its role";
    }
    ASSERT_TRUE(f->GetComponent<PlayerStatesManager>());
    ASSERT_TRUE(f->GetComponent<PlayerAnimationController>());
    ASSERT_TRUE(f->GetComponent<PassScoreGiver>());

    auto* holder = f->transform().Find("Ball Holder");
    ASSERT_TRUE(holder && holder->sceneObject().GetComponent<BallHolder>());
    // The catcher's link must lead to his own holder, or a caught ball would be parented somewhere
    // else.
    EXPECT_EQ(f->GetComponent<NpcBallCatcher>()->GetBallHolder(),
              holder->sceneObject().GetComponent<BallHolder>());
    for (const char* sensor : {"Ball Detector", "Ball Catcher"}) {
        Transform* s = f->transform().Find(sensor);
        ASSERT_TRUE(s) << sensor;
        EXPECT_EQ(s->sceneObject().tag(), "Scanner");
        EXPECT_EQ(s->sceneObject().layer(), Layers::NameToLayer("Scanner"));
        EXPECT_FALSE(s->sceneObject().IsActiveSelf()) << "the receiver control switches it on";
        EXPECT_TRUE(s->sceneObject().GetComponent<BoxCollider>()->isTrigger);
    }
    EXPECT_TRUE(f->transform().Find("Ball Detector")->sceneObject().GetComponent<BallDetector>());
    EXPECT_TRUE(f->transform().Find("Ball Catcher")->sceneObject().GetComponent<BallCatcherTrigger>());

    Transform* model = f->transform().Find("Footballer Model");
    ASSERT_TRUE(model);
    EXPECT_EQ(model->sceneObject().tag(), "CharacterGFX");
    EXPECT_TRUE(model->sceneObject().GetComponent<Animator>());
    EXPECT_TRUE(model->sceneObject().GetComponent<PlayerAnimationEvents>());
    Transform* dribble = model->Find("DribblePoint");
    ASSERT_TRUE(dribble && dribble->sceneObject().GetComponent<AnimatedBallPosition>());
    // The controller sits on the root and the animator on the model below it, so this link is what
    // lets a state change reach the clips.
    EXPECT_EQ(f->GetComponent<PlayerAnimationController>()->GetAnimator(),
              model->sceneObject().GetComponent<Animator>());

    const auto& limbs = f->GetComponent<PlayerCollisionDetector>()->RagdollColliders();
    // Four parts of the trunk and four limbs of two parts each make 4 + 8 = 12.
    EXPECT_EQ(limbs.size(), 12u) << "hips, spine, chest, head, two arms and two legs of two parts each";
    for (const auto& c : limbs) {
        // As triggers on kinematic bodies the limbs neither push anything nor fall, so the clips
        // can move them until the ragdoll takes over.
        EXPECT_TRUE(c->isTrigger);
        auto* limbBody = c->sceneObject().GetComponent<Rigidbody>();
        ASSERT_TRUE(limbBody) << c->sceneObject().name();
        EXPECT_TRUE(limbBody->isKinematic);
    }
    EXPECT_TRUE(model->Find("Hips/Spine/Chest/Neck/Head")) << "the rig keeps the written-out bones";
    EXPECT_TRUE(model->Find("Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot")) << "and builds the rest below them";
}

// The project's layer matrix leaves the limbs' trigger pairs untested because nothing can hear them:
// each limb is untagged, on the Ragdoll layer, with nothing on it that listens, in every kit.
TEST_F(Templates, EveryKitsLimbsRideOnTheRagdollLayerWhereNothingHearsThem) {
    const int ragdoll = Layers::NameToLayer("Ragdoll");
    // A negative index would mean that the layer does not exist, and the comparisons below would
    // then prove nothing.
    ASSERT_GE(ragdoll, 0);
    std::vector<std::string> models{"Footballer"};
    // The kits are read from the folder rather than listed, so a kit added later is checked
    // without touching this test.
    for (const auto& e : std::filesystem::directory_iterator(Paths::Asset("templates/skins"))) {
        const std::string file = e.path().filename().string();
        std::string error;
        auto t = Assets::Load<Template>("templates/skins/" + file, &error);
        ASSERT_TRUE(t) << error;
        SceneObject* o = Instantiate(*t);
        ASSERT_TRUE(o) << file;
        if (o->GetComponentsInChildren<Collider>(true).empty()) continue; // a ball
        // Spawn adds the folder and the ending itself, so the ending is cut off and the skins
        // folder put in front.
        models.push_back("skins/" + file.substr(0, file.size() - std::string(".template.json").size()));
        Destroy(o);
    }
    // The list starts with the plain footballer, so more than 10 means at least ten kits; a wrong
    // or empty folder cannot pass unnoticed.
    EXPECT_GT(models.size(), 10u);
    for (const std::string& name : models) {
        SceneObject* root = Spawn(name, {0, 0, 0});
        ASSERT_TRUE(root) << name;
        int limbs = 0;
        // Inactive children are included, because a collider that is switched off now can be
        // switched on during play.
        for (Collider* c : root->GetComponentsInChildren<Collider>(true)) {
            SceneObject& o = c->sceneObject();
            // The hips are the root of the ragdoll and carry no joint, so they are recognised by
            // name; the other eleven limbs each have one.
            const bool limb = o.GetComponent<Joint>() || o.name() == "Hips";
            // The comparison works both ways: a limb off the Ragdoll layer fails, and so does
            // another collider that sits on it.
            EXPECT_EQ(limb, o.layer() == ragdoll) << name << ": " << o.name();
            if (!limb) continue;
            ++limbs;
            EXPECT_EQ(o.tag(), "Untagged") << name << ": " << o.name();
            for (const auto& comp : o.components()) {
                // The colliders and the body are never told; anything else must keep the empty hooks.
                const bool deaf = dynamic_cast<Collider*>(comp.get()) ||
                                  dynamic_cast<Rigidbody*>(comp.get()) || comp.get() == &o.transform();
                // The three hooks are tested one by one, so a component that listens just for the
                // exit is caught too.
                for (uint32_t bit : {HookTriggerEnter, HookTriggerStay, HookTriggerExit})
                    EXPECT_TRUE(deaf || !comp->HasContactHook(bit))
                        << name << ": " << o.name() << " carries " << comp->TypeName();
            }
        }
        EXPECT_EQ(limbs, 12) << name;
        Destroy(root);
    }
}

// The layer matrix lets sensors pass each other untested: every collider on the Scanner layer is tagged
// Scanner, a tag nobody who hears a sensor listens for.
TEST_F(Templates, EverySensorOnTheScannerLayerIsTaggedScanner) {
    const int scanner = Layers::NameToLayer("Scanner");
    int sensors = 0;
    for (const char* name : {"Footballer", "Defender", "Goalkeeper"}) {
        SceneObject* root = Spawn(name, {0, 0, 0});
        ASSERT_TRUE(root) << name;
        // A footballer's sensors start inactive, so a search without the inactive children would
        // miss them.
        for (Collider* c : root->GetComponentsInChildren<Collider>(true)) {
            if (c->sceneObject().layer() != scanner) continue;
            ++sensors;
            EXPECT_EQ(c->sceneObject().tag(), "Scanner") << name << ": " << c->sceneObject().name();
        }
        Destroy(root);
    }
    // The exact count keeps the loop from passing because it found no sensors, and makes a newly
    // added one show up here.
    EXPECT_EQ(sensors, 6) << "two on a footballer, the look-out, the keeper's three catch sensors";
}

TEST_F(Templates, TheBallLoadsKinematicWithItsSpinningModel) {
    // The height equals the collider's radius of 0.11, so the ball just touches the ground at y 0.
    SceneObject* b = Spawn("Ball", {0, 0.11f, 0});
    ASSERT_TRUE(b);
    EXPECT_EQ(rec.CountLogs(LogLevel::Error), 0);
    EXPECT_EQ(b->tag(), "Ball");
    EXPECT_EQ(b->layer(), Layers::NameToLayer("Ball"));
    ASSERT_TRUE(b->GetComponent<Rigidbody>());
    // The ball starts kinematic because it is carried first; the kick is what hands it to the
    // physics.
    EXPECT_TRUE(b->GetComponent<Rigidbody>()->isKinematic);
    ASSERT_TRUE(b->GetComponent<SphereCollider>());
    EXPECT_FALSE(b->GetComponent<SphereCollider>()->isTrigger);
    EXPECT_NEAR(b->GetComponent<SphereCollider>()->radius, 0.11f, 1e-6f);
    // The spawned ball has to register itself as the shared instance through which other code
    // finds it.
    EXPECT_EQ(Ball::Instance(), b->GetComponent<Ball>());
    EXPECT_TRUE(b->GetComponent<BallPhysics>());
    ASSERT_TRUE(b->GetComponent<BallInputMover>());
    // The steering is off by default, since it serves just the mode in which the ball itself is
    // the player.
    EXPECT_FALSE(b->GetComponent<BallInputMover>()->IsEnabled());
    ASSERT_TRUE(b->GetComponent<BallAnimationController>());
    EXPECT_TRUE(b->GetComponent<BallAnimationController>()->Animator()) << "the spin of the Ball Model";
}

TEST_F(Templates, APassFromTheCarrierIsCaughtByTheTeamMateWhoBecomesTheCarrier) {
    MakeMatch();
    Ground();
    // The tag is what makes this copy the carrier; the second one keeps the template's NPC tag and
    // takes the team-mate's role.
    SceneObject* carrier = Spawn("Footballer", {0, 0, 0}, "Player");
    SceneObject* mate = Spawn("Footballer", {2, 0, 25});
    SceneObject* ballObject = Spawn("Ball", {0, 0.11f, 0});
    ASSERT_TRUE(carrier && mate && ballObject);
    Ball* ball = ballObject->GetComponent<Ball>();
    RunFrames(1);
    // Raising the level-load event by hand has the ball given to the carrier, as checked below
    // before the kick.
    LevelSystem::SceneLoadedAsync.Invoke();
    RunSeconds(1.2);
    ASSERT_TRUE(carrier->CompareTag("Player"));
    ASSERT_TRUE(mate->GetComponent<NpcBallCatcher>()->IsEnabled());
    ASSERT_EQ(ball->transform().parent(), &carrier->transform().Find("Ball Holder")->transform());

    // The aim's work: a launch velocity that carries the ball to the team-mate's line, then the kick.
    ball->Physics()->shootForce = {0, 8, 15};
    // The test does not kick the ball itself: the state change starts the clip, and the clip has
    // to release the ball.
    carrier->GetComponent<PlayerAnimationController>()->SetAnimationState(PlayerAnimationState::Shooting);
    // The kicker is destroyed later in the test, so a Ref is taken now; it turns false when the
    // object goes, while the plain pointer would dangle.
    Ref<SceneObject> kicker(carrier);
    // A short wind-up: the ball leaves the foot within a fifth of a second of the kick order.
    const double ordered = Time::timeAsDouble();
    // The loop gives up after one second, so a clip that does not release the ball fails the next
    // check and does not hang the test.
    while (ballObject->tag() != "ShotBall" && Time::timeAsDouble() < ordered + 1)
        RunFrames(1);
    ASSERT_EQ(ballObject->tag(), "ShotBall") << "the kick clip released the ball";
    EXPECT_LE(Time::timeAsDouble() - ordered, 0.2);
    // At 15 units a second the 25 units to his line take about 1.7 s, so 2 s cover the flight and
    // the catch.
    RunSeconds(2.0);
    EXPECT_TRUE(mate->CompareTag("Player"));
    EXPECT_EQ(ball->transform().parent(), &mate->transform().Find("Ball Holder")->transform());
    EXPECT_EQ(ballObject->tag(), "Ball");
    // He starts at x 2 and stops within 0.5 plus one step of 20/60, about 0.83 in all, so staying
    // where he was would fail.
    EXPECT_NEAR(mate->transform().position().x, 0.1f, 0.5f + 20.0f / 60.0f) << "he ran to the pass";
    EXPECT_EQ(ScoreSystem::Score(), 150);
    EXPECT_NEAR(mate->transform().eulerAngles().y, 180.0f, 0.1f) << "he caught it facing the passer";
    RunSeconds(1.5);
    // The angle to the identity rotation is used because a yaw just below 360 is as good as 0,
    // which comparing plain degrees would reject.
    EXPECT_LT(Quaternion::Angle(mate->transform().rotation(), Quaternion::identity()), 0.1f)
        << "the chest bump ended facing down the pitch";
    EXPECT_FALSE(kicker) << "the kicker left the pitch";
    EXPECT_EQ(rec.CountLogs(LogLevel::Error), 0);
}

TEST_F(Templates, ARunningCarrierHittingAnObstacleFallsAsARagdollAndStaysPut) {
    GameManager* gm = MakeMatch();
    Ground();
    SceneObject* carrier = Spawn("Footballer", {0, 0, 0}, "Player");
    Spawn("Ball", {0, 0.11f, 0});
    auto* obstacle = SceneObject::Create("Cone");
    obstacle->SetTag("Obstacle");
    obstacle->transform().SetPosition({0, 0.5f, 6});
    // The cone is 0.5 deep and the carrier moves 0.2 a frame, so he cannot step over it between
    // two frames.
    obstacle->AddComponent<BoxCollider>()->size = {1, 1, 0.5f};
    RunFrames(1);
    LevelSystem::SceneLoadedAsync.Invoke();
    carrier->GetComponent<PlayerAnimationController>()->SetAnimationState(PlayerAnimationState::Running);
    // Sixty frames cover up to 12 units, twice the way to the cone, so the loop ends even if the
    // hit is not noticed.
    for (int i = 0; i < 60 && !gm->isGameOver; ++i) { // what the carrier control does while running
        carrier->transform().Translate({0, 0, 0.2f});
        RunFrames(1);
    }
    ASSERT_TRUE(gm->isGameOver);
    // The root's position at the hit: the limbs fall away from it, but the root itself must not
    // slide or sink.
    const Vector3 at = carrier->transform().position();
    RunSeconds(1.5);
    EXPECT_LT(Vector3::Distance(carrier->transform().position(), at), 0.01f);
    EXPECT_FALSE(
        carrier->transform().Find("Footballer Model")->sceneObject().GetComponent<Animator>()->IsEnabled());
    // The shin is a good witness of the fall: it has to be free of the animation and has to have
    // come to rest low.
    Rigidbody* shin = BodyOf(carrier, "LeftUpperLeg/LeftLowerLeg");
    ASSERT_TRUE(shin);
    EXPECT_FALSE(shin->isKinematic);
    EXPECT_LT(shin->transform().position().y, 0.3f) << "the limbs lie on the ground";
    // The ground's top is at y 0, so the margin allows some sinking in but not falling through.
    EXPECT_GT(shin->transform().position().y, -0.2f) << "and not below it";
}

// Knocked down by a cone, the footballer falls as one body: every limb stays on its joint and bends
// only as far as a knee, an elbow, a shoulder or a hip can.
TEST_F(Templates, TheRagdollHoldsTogetherWithinItsJointLimitsAfterTheHit) {
    GameManager* gm = MakeMatch();
    Ground();
    SceneObject* carrier = Spawn("Footballer", {0, 0, 0}, "Player");
    Spawn("Ball", {0, 0.11f, 0});
    RunFrames(1);
    LevelSystem::SceneLoadedAsync.Invoke();
    carrier->GetComponent<PlayerAnimationController>()->SetAnimationState(PlayerAnimationState::Running);
    RunSeconds(0.5); // mid-stride, the limbs bent by the run
    // The hit is raised directly, with no obstacle in the scene, so the fall starts from the pose
    // of the run and nothing else pushes the limbs.
    carrier->GetComponent<PlayerCollisionDetector>()->OnPlayerHit.Invoke(
        PlayerCollisionDetector::HitState::Obstacle);
    ASSERT_TRUE(gm->isGameOver);
    const std::vector<Joint*> joints =
        carrier->transform().Find("Footballer Model")->sceneObject().GetComponentsInChildren<Joint>();
    // One joint for each of the twelve limbs except the hips, from which the others hang.
    ASSERT_EQ(joints.size(), 11u);
    RunFrames(2);
    struct Held {
        Joint* joint;
    };
    std::vector<Held> held;
    for (Joint* j : joints) {
        // The loop below reads the connected body without a check, so a joint that has none must
        // stop the test here.
        ASSERT_TRUE(j->IsConnected()) << j->sceneObject().name();
        held.push_back({j});
    }
    // The first of each pair is the largest value over the whole fall, the resting one the largest
    // over the last 30 frames, so a short stretch at the landing is judged apart from a lasting
    // one.
    float gap = 0, restingGap = 0, worstBend = 0, restingBend = 0;
    std::string worst;
    // The 120 frames are two seconds; from frame 90 on he is expected to lie still.
    for (int i = 0; i < 120; ++i) {
        RunFrames(1);
        for (const auto& h : held) {
            Transform& parent = h.joint->ConnectedBodyInUse()->transform();
            // Both anchors mark the same point, one seen from the limb and one from its parent, so
            // their distance is 0 while the joint holds.
            const float apart = Vector3::Distance(h.joint->ConnectedWorldAnchor(), h.joint->WorldAnchor());
            gap = std::max(gap, apart);
            if (i >= 90) restingGap = std::max(restingGap, apart);
            // The limb's own down (its rest direction) seen from its parent, which rests unturned.
            const Vector3 down =
                Quaternion::Inverse(parent.rotation()) * h.joint->transform().rotation() * Vector3{0, -1, 0};
            // Degrees beyond the limit. It is zero or negative within the range, and stays 0 for a
            // joint that is neither of the two kinds below.
            float over = 0;
            if (auto* hinge = dynamic_cast<HingeJoint*>(h.joint)) {
                // The bend in the plane of the hinge, in degrees: a limb hanging straight down (0,
                // -1, 0) gives 0, one pointing back (0, 0, -1) gives 90 and one pointing forward
                // gives -90. The sideways part is left out.
                const float a = std::atan2(-down.z, -down.y) * 57.29578f;
                // With limits of 0 and 120, for example, a bend of 130 is 10 over and one of -5 is
                // 5 over, while 60 gives a negative value.
                over = std::max(hinge->minAngle - a, a - hinge->maxAngle);
            } else if (auto* cone = dynamic_cast<CharacterJoint*>(h.joint)) {
                // The sign of the axis tells whether the limb rests pointing down or up from its
                // parent. For one that rests upwards the limb's down is reversed, so that in both
                // cases an unmoved limb gives a swing of 0.
                const Vector3 rest = cone->axis.y < 0 ? Vector3{0, -1, 0} : Vector3{0, 1, 0};
                const Vector3 along = rest.y < 0 ? down : down * -1.0f;
                // Rounding can push the product of two unit vectors slightly past 1, where acos
                // has no result; the clamp prevents that.
                const float swing = std::acos(std::clamp(Vector3::Dot(along, rest), -1.0f, 1.0f)) * 57.29578f;
                // Measuring against the larger of the two limits counts just a swing that neither
                // direction allows.
                over = swing - std::max(cone->swingLimit1, cone->swingLimit2);
            }
            if (i >= 90) restingBend = std::max(restingBend, over);
            // The maximum starts at 0, so a name is kept just for a limb that went past its limit,
            // and the failure message can then say which one.
            if (over > worstBend) {
                worstBend = over;
                worst = h.joint->sceneObject().name();
            }
        }
    }
    // The blow and the landing stretch a joint by a few centimetres at most, and lying down none.
    EXPECT_LT(gap, 0.1f) << "the limbs stay on their joints";
    EXPECT_LT(restingGap, 0.02f);
    // Landing on an arm pushes the elbow a little past straight for a moment; lying, it is back.
    EXPECT_LT(worstBend, 30.0f) << worst;
    EXPECT_LT(restingBend, 6.0f);
    Rigidbody* shin = BodyOf(carrier, "LeftUpperLeg/LeftLowerLeg");
    ASSERT_TRUE(shin);
    // The limit is looser than in the cone test because here it is enough that he no longer
    // stands.
    EXPECT_LT(shin->transform().position().y, 0.5f) << "he is down";
}

} // namespace
