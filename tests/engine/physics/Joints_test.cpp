// Joints: a hinge keeps to its range, a character joint to its cone, a fixed joint to its pose, a
// chain of bodies stays joined after a blow, and a joint lets go safely when a body goes.
#include "PhysicsTestSupport.h"

#include "engine/physics/Joint.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

using namespace engine;
using physics_test::PhysicsTest;

namespace {

// Degrees per radian, 180 divided by pi. The joint limits are set in degrees, while atan2 and acos
// return radians.
constexpr float kDegrees = 57.2957795f;

class Joints : public PhysicsTest {
protected:
    /// A dynamic 1 kg limb `length` long hanging from `pivot`, its centre halfway down.
    SceneObject* Bob(Vector3 pivot, float length, const char* name = "Bob") {
        auto* o = SceneObject::Create(name);
        // The pivot is the limb's top end: a pivot at height 3 and length 1 put the centre at 2.5.
        // Tests therefore set the anchor to half the length up, (0, 0.5, 0), to bring it back to
        // the pivot.
        o->transform().SetPosition(pivot - Vector3{0, length / 2, 0});
        // A length of 0 gives a 0.12 cube centred on the pivot itself, used for bodies that only
        // serve as mounts.
        o->AddComponent<BoxCollider>()->size = {0.12f, length > 0 ? length : 0.12f, 0.12f};
        o->AddComponent<Rigidbody>();
        return o;
    }
    void Steps(int n) {
        // Each frame lasts exactly one fixed step, so n counts physics steps and the tests can
        // look at the bodies after every one.
        for (int i = 0; i < n; ++i)
            RunFrames(1, Time::fixedDeltaTime());
    }
};

// The bob's angle about +x seen from the pivot: 0 hanging straight down, positive with the bob
// swung toward -z (a knee's way).
float HingeAngle(Vector3 pivot, Vector3 bob) {
    const Vector3 v = bob - pivot;
    // Hanging down gives atan2(0, 0.5), which is 0. Level toward -z gives atan2(0.5, 0), which is
    // 90 degrees.
    return std::atan2(-v.z, -v.y) * kDegrees;
}

TEST_F(Joints, AHingeKeepsItsRangeWhicheverWayItIsStruck) {
    struct Case {
        const char* name;
        // A positive push drives the bob toward +z, a negative angle, straight against the lower
        // limit of 0. A negative push swings it up through the allowed 0 to 90. Both cases permit
        // 8 degrees of overshoot.
        float push; // velocity change along z
        float lo, hi;
    } cases[] = {{"into the stop", 3, -8, 98}, {"through its swing", -4, -8, 98}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework sets the fixture up once per test, not per case. Each case therefore drops
        // the current world and builds a new one, and the last one is left for the framework to
        // tear down.
        TearDown();
        SetUp();
        const Vector3 pivot{0, 3, 0};
        SceneObject* bob = Bob(pivot, 1);
        auto* hinge = bob->AddComponent<HingeJoint>();
        hinge->anchor = {0, 0.5f, 0};
        hinge->axis = {1, 0, 0};
        hinge->minAngle = 0;
        hinge->maxAngle = 90;
        // A joint connects during a step, not when the component is added, so one step must pass
        // before the check and the push.
        Steps(1);
        ASSERT_TRUE(hinge->IsConnected());
        bob->GetComponent<Rigidbody>()->AddForce({0, 0, c.push}, ForceMode::VelocityChange);
        float lo = 0, hi = 0, reach = 0.5f;
        for (int i = 0; i < 150; ++i) {
            Steps(1);
            const float a = HingeAngle(pivot, bob->transform().position());
            lo = std::min(lo, a);
            hi = std::max(hi, a);
            reach = std::max(reach, Vector3::Distance(pivot, bob->transform().position()));
        }
        EXPECT_GE(lo, c.lo);
        EXPECT_LE(hi, c.hi);
        EXPECT_LT(reach, 0.52f) << "the bob stays on its arm";
        // Without this, a hinge that had locked solid would pass the range checks too.
        if (c.push < 0) EXPECT_GT(hi, 45) << "it did swing";
    }
}

// The axis points down the limb, so the cone opens around straight down and both swing limits give
// it 30 degrees. The push has x and z parts, so the two swing directions are loaded together.
TEST_F(Joints, ACharacterJointKeepsTheSwingInsideItsCone) {
    const Vector3 pivot{0, 3, 0};
    SceneObject* bob = Bob(pivot, 1);
    auto* joint = bob->AddComponent<CharacterJoint>();
    joint->anchor = {0, 0.5f, 0};
    joint->axis = {0, -1, 0};
    joint->swingLimit1 = 30;
    joint->swingLimit2 = 30;
    joint->twistLimit = 10;
    Steps(1);
    ASSERT_TRUE(joint->IsConnected());
    bob->GetComponent<Rigidbody>()->AddForce({5, 0, 3}, ForceMode::VelocityChange);
    float widest = 0;
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        const Vector3 v = (bob->transform().position() - pivot).Normalized();
        // For a unit vector, -y is the cosine of the angle from straight down. Rounding can push
        // it slightly past 1, where acos would return NaN, so it is clamped first.
        widest = std::max(widest, std::acos(std::clamp(-v.y, -1.0f, 1.0f)) * kDegrees);
    }
    EXPECT_GT(widest, 20) << "it did swing";
    EXPECT_LT(widest, 33);
}

TEST_F(Joints, AFixedJointHoldsItsPoseAgainstGravity) {
    SceneObject* bob = Bob({0, 3, 0}, 1);
    const Vector3 start = bob->transform().position();
    // With no connected body and no parent, the joint holds the bob to the world. Unheld, it would
    // fall far more than 2 cm in 100 steps.
    auto* fixed = bob->AddComponent<FixedJoint>();
    Steps(100);
    ASSERT_TRUE(fixed->IsConnected());
    EXPECT_LT(Vector3::Distance(bob->transform().position(), start), 0.02f);
}

// Three bodies in a row, each held to the one above it (none named: the joint finds its parent's
// body), struck hard: every joint's two sides stay together.
TEST_F(Joints, AChainStaysJoinedAfterABlow) {
    auto* top = Bob({0, 5, 0}, 0.5f, "Top");
    top->AddComponent<FixedJoint>(); // to the world
    SceneObject* parent = top;
    std::vector<Joint*> joints;
    for (const char* name : {"Middle", "Bottom"}) {
        // Each link starts where the one above ends. Top is centred at 4.75 and ends at 4.5, so
        // Middle hangs from 4.5 with its centre at 4.25, and Bottom hangs from 4.0. The joints
        // thus begin with no gap.
        SceneObject* link = Bob(parent->transform().position() - Vector3{0, 0.25f, 0}, 0.5f, name);
        link->transform().SetParent(&parent->transform(), true);
        auto* j = link->AddComponent<CharacterJoint>();
        j->anchor = {0, 0.25f, 0};
        j->axis = {0, -1, 0};
        joints.push_back(j);
        parent = link;
    }
    Steps(1);
    for (auto* j : joints)
        ASSERT_TRUE(j->IsConnected());
    EXPECT_EQ(joints[0]->ConnectedBodyInUse(), top->GetComponent<Rigidbody>());
    // After the loop parent is the last link, so the blow lands on the free end and has to travel
    // up through both joints.
    parent->GetComponent<Rigidbody>()->AddForce({0, 4, 4}, ForceMode::VelocityChange);
    float gap = 0;
    for (int i = 0; i < 120; ++i) {
        Steps(1);
        for (auto* j : joints) {
            // The anchor sits at the upper link's lower end.
            const Vector3 upper = j->ConnectedBodyInUse()->transform().TransformPoint({0, -0.25f, 0});
            // The largest gap over all steps and both joints is kept, so a brief separation counts
            // even if it closes again.
            gap = std::max(gap, Vector3::Distance(j->WorldAnchor(), upper));
        }
    }
    EXPECT_LT(gap, 0.05f);
}

TEST_F(Joints, AJointLetsGoWhenItsBodyGoesAndWaitsWhileBothAreKinematic) {
    SceneObject* anchorBody = Bob({0, 3, 0}, 0, "Anchor");
    anchorBody->GetComponent<Rigidbody>()->isKinematic = true;
    SceneObject* bob = Bob({0, 3, 0}, 1);
    bob->GetComponent<Rigidbody>()->isKinematic = true;
    auto* hinge = bob->AddComponent<HingeJoint>();
    hinge->connectedBody = anchorBody->GetComponent<Rigidbody>();
    hinge->anchor = {0, 0.5f, 0};
    Steps(3);
    EXPECT_FALSE(hinge->IsConnected()) << "two kinematic bodies: nothing to hold yet";
    // One dynamic body is enough for the waiting joint to connect, with no need to add it again.
    bob->GetComponent<Rigidbody>()->isKinematic = false;
    Steps(2);
    ASSERT_TRUE(hinge->IsConnected());
    // The bob and its hinge outlive the body they were joined to, so the hinge can still be asked
    // and must report that it has let go.
    Destroy(anchorBody);
    Steps(30); // no dangling constraint in the simulation
    EXPECT_FALSE(hinge->IsConnected());
    Destroy(bob);
    Steps(2);
}

TEST_F(Joints, AWaitingJointJoinsTheBodyAboveItAsItIsWhenItConnects) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(SceneObject& mount, SceneObject& other);
        const char* expected;
    } cases[] = {
        {"nothing changed", [](SceneObject&, SceneObject&) {}, "First"},
        {"its mount moved under another body",
         [](SceneObject& mount, SceneObject& other) {
             mount.transform().SetParent(&other.transform(), true);
         },
         "Second"},
        {"its mount got a body of its own",
         [](SceneObject& mount, SceneObject&) { mount.AddComponent<Rigidbody>()->isKinematic = true; },
         "Mount"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        SceneObject* first = Bob({0, 3, 0}, 0, "First");
        SceneObject* second = Bob({2, 3, 0}, 0, "Second");
        for (SceneObject* o : {first, second})
            o->GetComponent<Rigidbody>()->isKinematic = true;
        SceneObject* mount = SceneObject::Create("Mount");
        // The mount has no body of its own, so the search upward from the bob passes over it and
        // finds First, unless the case changes that.
        mount->transform().SetParent(&first->transform(), false);
        SceneObject* bob = Bob({0, 3, 0}, 1);
        bob->transform().SetParent(&mount->transform(), true);
        bob->GetComponent<Rigidbody>()->isKinematic = true;
        auto* hinge = bob->AddComponent<HingeJoint>();
        hinge->anchor = {0, 0.5f, 0};
        Steps(2);
        ASSERT_FALSE(hinge->IsConnected());
        c.change(*mount, *second);
        // The change gets a step of its own while the joint is still waiting. Connecting
        // afterwards must use the hierarchy as it is now, not a body found when the joint was
        // added.
        Steps(1);
        bob->GetComponent<Rigidbody>()->isKinematic = false;
        Steps(1);
        ASSERT_TRUE(hinge->IsConnected());
        ASSERT_NE(hinge->ConnectedBodyInUse(), nullptr);
        EXPECT_EQ(hinge->ConnectedBodyInUse()->sceneObject().name(), c.expected);
    }
}

} // namespace
