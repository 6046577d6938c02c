// Rigid bodies under gravity, forces, flags and the hierarchy: what the ball, the bricks and the
// characters of the game rely on.
#include "PhysicsTestSupport.h"
#include "engine/physics/Joint.h"

#include <cmath>

using namespace engine;
using physics_test::PhysicsTest;

namespace {

class PhysicsMotion : public PhysicsTest {};

TEST_F(PhysicsMotion, LaunchedBallLandsAtTheAnalyticRange) {
    // Launch (0, 8, 20) under -9.81: back at launch height after 1.631 s, 32.62 units ahead.
    auto* ball = Ball("Ball", {0, 1, 0}, 0.11f, false);
    Body(ball)->mass = 0.45f;
    Body(ball)->AddForce({0, 8, 20}, ForceMode::VelocityChange);
    EXPECT_EQ(Body(ball)->velocity(), Vector3(0, 8, 20)) << "a velocity change acts at once";
    Vector3 last = ball->transform().position();
    // A negative value means not landed yet. If the ball never comes down within 200 steps, or 4
    // s, it stays at -1 and the range check fails.
    float range = -1;
    for (int i = 0; i < 200 && range < 0; ++i) {
        Steps(1);
        Vector3 p = ball->transform().position();
        // Accepts only a downward crossing of the launch height, so the start at exactly y 1 is
        // not taken for the landing.
        if (p.y < 1.0f && last.y >= 1.0f && Body(ball)->velocity().y < 0) {
            // Takes the fraction of the step at which the height was crossed. The ball covers 0.4
            // units ahead in each step, so using the end of the step would add an error of up to
            // that size.
            float t = (last.y - 1.0f) / (last.y - p.y);
            range = last.z + (p.z - last.z) * t;
        }
        last = p;
    }
    // Two percent is about 0.65 units, which leaves room for the difference between stepwise
    // integration and the exact parabola.
    EXPECT_NEAR(range, 32.62f, 32.62f * 0.02f);
    EXPECT_NEAR(ball->transform().position().x, 0.0f, 1e-4f);
}

struct ForceCase {
    ForceMode mode;
    float expected; // speed after one step, mass 2, push 10
};

class ForceModes : public PhysicsMotion, public testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeTheVelocityAsDocumented) {
    auto* o = Ball("Body", {0, 0, 0}, 0.5f, false);
    Body(o)->useGravity = false;
    Body(o)->mass = 2;
    Body(o)->AddForce({10, 0, 0}, GetParam().mode);
    Steps(1);
    EXPECT_NEAR(Body(o)->velocity().x, GetParam().expected, 1e-4f);
    // A push of type Force that stayed active would have reached 0.2 here instead of 0.1.
    Steps(1);
    EXPECT_NEAR(Body(o)->velocity().x, GetParam().expected, 1e-4f) << "forces last one step only";
}

// With mass 2 and a step of 0.02 s, Force divides by mass and multiplies by time (0.1),
// Acceleration only multiplies by time (0.2), Impulse only divides by mass (5) and VelocityChange
// does neither (10).
INSTANTIATE_TEST_SUITE_P(PhysicsMotion, ForceModes,
                         testing::Values(ForceCase{ForceMode::Force, 10.0f / 2 * 0.02f},
                                         ForceCase{ForceMode::Acceleration, 10.0f * 0.02f},
                                         ForceCase{ForceMode::Impulse, 10.0f / 2},
                                         ForceCase{ForceMode::VelocityChange, 10.0f}));

TEST_F(PhysicsMotion, RelativeForceFollowsTheTransformsCurrentRotation) {
    auto* o = Ball("Body", {0, 0, 0}, 0.5f, false);
    Body(o)->useGravity = false;
    // Gives the body a step with its old facing. A push that used that rotation would go along z,
    // while 90 degrees about y turns local +z into world +x.
    Steps(1);
    // Turned just before the push, as the kick does: the push uses the new facing.
    o->transform().SetEulerAngles({0, 90, 0});
    Body(o)->AddRelativeForce({0, 0, 3}, ForceMode::VelocityChange);
    EXPECT_EQ(Body(o)->velocity(), Vector3(3, 0, 0));
}

TEST_F(PhysicsMotion, MassChangesAtRunTime) {
    auto* o = Ball("Body", {0, 0, 0}, 0.5f, false);
    Body(o)->useGravity = false;
    Body(o)->AddForce({0, 0, 4}, ForceMode::Impulse);
    EXPECT_NEAR(Body(o)->velocity().z, 4.0f, 1e-5f);
    Body(o)->SetVelocity({});
    // No step runs between this and the push, so AddForce has to read the mass as it is now: the
    // impulse of 4 gives 4 / 1 at first and 4 / 4 here.
    Body(o)->mass = 4;
    Body(o)->AddForce({0, 0, 4}, ForceMode::Impulse);
    EXPECT_NEAR(Body(o)->velocity().z, 1.0f, 1e-5f);
}

TEST_F(PhysicsMotion, DragSlowsTheBodyEachStep) {
    auto* o = Ball("Body", {0, 0, 0}, 0.5f, false);
    Body(o)->useGravity = false;
    Body(o)->drag = 1;
    Body(o)->SetVelocity({10, 0, 0});
    Steps(1);
    // Drag divides the speed by 1 + drag * step, giving 9.804. Multiplying by 1 - 0.02 would give
    // 9.8, which the tolerance of 0.001 rejects.
    EXPECT_NEAR(Body(o)->velocity().x, 10.0f / 1.02f, 1e-3f);
}

// Gravity stays on, so the frozen y axis has to hold against it as well as against pushes. The
// free x axis still moves 1 * 10 * 0.02 = 0.2.
TEST_F(PhysicsMotion, FrozenAxesNeitherMoveNorTurn) {
    auto* o = Ball("Body", {0, 2, 0}, 0.5f, false);
    Body(o)->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
    Body(o)->AddTorque({0, 5, 0}, ForceMode::VelocityChange);
    Body(o)->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    Steps(10);
    EXPECT_NEAR(o->transform().position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(o->transform().position().x, 0.2f, 1e-4f);
    EXPECT_EQ(o->transform().rotation(), Quaternion::identity());
}

TEST_F(PhysicsMotion, GravityKinematicAndGlobalGravityChangesActOnTheNextStep) {
    auto* o = Ball("Body", {0, 10, 0}, 0.5f, false);
    Steps(5);
    // Five steps of gravity give about -9.81 * 0.1 = -0.98.
    EXPECT_LT(Body(o)->velocity().y, -0.9f);
    Body(o)->useGravity = false;
    float vy = Body(o)->velocity().y;
    Steps(3);
    EXPECT_NEAR(Body(o)->velocity().y, vy, 1e-4f) << "no gravity: the speed holds";

    Body(o)->isKinematic = true;
    Steps(1);
    Vector3 held = o->transform().position();
    Steps(3);
    EXPECT_EQ(o->transform().position(), held) << "a kinematic body stays where its transform is";
    o->transform().SetPosition({0, 20, 0});
    Steps(1);
    EXPECT_EQ(o->transform().position(), Vector3(0, 20, 0));

    // Back to dynamic, the body must start from rest: the fall speed of about 0.98 from before it
    // was kinematic may not return. One step of the new gravity then gives -5 * 0.02 = -0.1 along
    // z and nothing along y.
    Body(o)->isKinematic = false;
    Body(o)->useGravity = true;
    Physics::SetGravity({0, 0, -5});
    Steps(1);
    EXPECT_NEAR(Body(o)->velocity().z, -0.1f, 1e-4f);
    EXPECT_NEAR(Body(o)->velocity().y, 0.0f, 1e-4f);
}

TEST_F(PhysicsMotion, ExplosionPushesOnlyBodiesInsideItsRadius) {
    auto* near = Ball("Near", {2, 0, 0}, 0.25f, false);
    auto* far = Ball("Far", {0, 0, 6}, 0.25f, false);
    // The centre is just beyond the radius of 5 while the ball's surface, at 4.76, is within it.
    // That it gets no push shows that the distance is measured to the body's centre.
    auto* edge = Ball("Edge", {0, 0, -5.01f}, 0.25f, false);
    for (auto* o : {near, far, edge})
        Body(o)->useGravity = false;
    for (auto* o : {near, far, edge})
        Body(o)->AddExplosionForce(10, {0, 0, 0}, 5, 0, ForceMode::Impulse);
    // Linear falloff: 10 * (1 - 2/5) along the line from the blast, mass 1.
    EXPECT_NEAR(Body(near)->velocity().x, 6.0f, 1e-4f);
    EXPECT_NEAR(Body(near)->velocity().y, 0.0f, 1e-5f);
    EXPECT_EQ(Body(far)->velocity(), Vector3::zero());
    EXPECT_EQ(Body(edge)->velocity(), Vector3::zero());

    // The upwards modifier lowers the blast point, so the push tilts up.
    auto* lifted = Ball("Lifted", {3, 0, 0}, 0.25f, false);
    Body(lifted)->useGravity = false;
    // Lowering the blast point by 3 puts it at (0, -3, 0), so the push towards (3, 0, 0) rises at
    // 45 degrees. The falloff still uses the distance of 3 from the given point, not 4.24 from the
    // lowered one, so the speed is 10 * 0.4 = 4.
    Body(lifted)->AddExplosionForce(10, {0, 0, 0}, 5, 3, ForceMode::VelocityChange);
    Vector3 v = Body(lifted)->velocity();
    EXPECT_NEAR(v.x, v.y, 1e-4f);
    EXPECT_NEAR(v.Magnitude(), 10.0f * (1 - 3.0f / 5), 1e-4f);
}

TEST_F(PhysicsMotion, BallRestsOnTheGroundAndFallsAsleep) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto* ball = Ball("Ball", {0, 2, 0}, 0.25f, false);
    Steps(400);
    EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.02f);
    EXPECT_TRUE(Body(ball)->IsSleeping());
    Body(ball)->AddForce({0, 5, 0}, ForceMode::VelocityChange);
    // A push wakes the body at once, before the next step.
    EXPECT_FALSE(Body(ball)->IsSleeping());
    Steps(5);
    EXPECT_GT(ball->transform().position().y, 0.5f);
    // Put to sleep in mid-air it hangs there until woken.
    Body(ball)->Sleep();
    float y = ball->transform().position().y;
    Steps(5);
    // Compared exactly, because a sleeping body is not integrated and even gravity must leave it
    // unchanged.
    EXPECT_EQ(ball->transform().position().y, y);
    Body(ball)->WakeUp();
    Steps(5);
    EXPECT_LT(ball->transform().position().y, y);
}

TEST_F(PhysicsMotion, SleepingBodyFallsWhenItsFloorGoes) {
    auto* shelf = Box("Shelf", {0, 1.5f, 0}, {2, 1, 2});
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto* ball = Ball("Ball", {0, 2.3f, 0}, 0.25f, false);
    Steps(300);
    ASSERT_TRUE(Body(ball)->IsSleeping());
    // Nothing touches the ball itself, so losing its support has to wake it. From 2.25 down to
    // 0.25 takes about 0.64 s, well within the 100 steps.
    shelf->GetComponent<BoxCollider>()->SetEnabled(false);
    Steps(100);
    EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.02f);
}

TEST_F(PhysicsMotion, BouncinessAveragesBothSurfaces) {
    auto* ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    ground->GetComponent<BoxCollider>()->material.bounciness = 1.0f;
    auto* ball = Ball("Ball", {0, 3, 0}, 0.25f, false);
    ball->GetComponent<SphereCollider>()->material.bounciness = 0.6f;
    float top = 0, vBefore = 0;
    bool bounced = false;
    for (int i = 0; i < 150; ++i) {
        // The speed is read before the step because the bounce reverses it during the step. Its
        // sign change marks the bounce.
        float v = Body(ball)->velocity().y;
        Steps(1);
        if (!bounced && v < 0 && Body(ball)->velocity().y > 0) {
            bounced = true;
            vBefore = -v;
        }
        // Heights count only after the first bounce, otherwise the starting height of 3 would be
        // the top. Later bounces are lower and do not change the result.
        if (bounced) top = std::max(top, ball->transform().position().y);
    }
    ASSERT_TRUE(bounced);
    // Restitution 0.8: the ball climbs back to about 0.64 of its drop.
    EXPECT_NEAR(top - 0.25f, 0.64f * 2.75f, 0.25f);
    // A free fall of 2.75 ends at about 7.3, so this checks that the bounce seen was the real
    // impact.
    EXPECT_GT(vBefore, 6.0f);
}

TEST_F(PhysicsMotion, KinematicBodyFollowsItsParentAndMovePosition) {
    auto* runner = Make("Runner", {0, 0, 0});
    auto* hand = Make("Hand", {0.3f, 1, 0.2f});
    hand->transform().SetParent(&runner->transform());
    auto* ball = Ball("Ball", {0.3f, 1, 0.2f}, 0.11f, true);
    ball->transform().SetParent(&hand->transform());
    Steps(1);
    // Only the runner two levels up is moved. The ball's body must pick that up through the
    // hierarchy and end at z 0.2 + 3 = 3.2.
    runner->transform().SetPosition({0, 0, 3});
    Steps(1);
    EXPECT_EQ(ball->transform().position(), Vector3(0.3f, 1, 3.2f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.3f, 5, 3.2f}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, ball->GetComponent<Collider>()) << "the body is where the hand carried it";
    // The whole move of 3 units happened within one step of 0.02 s, which makes 150 units per
    // second.
    EXPECT_NEAR(Body(ball)->velocity().z, 3.0f / 0.02f, 1e-2f) << "kinematic velocity from the move";

    auto* mover = Ball("Mover", {0, 5, 0}, 0.5f, true);
    // Only records the target: the transform keeps its old position until a step has run.
    Body(mover)->MovePosition({0, 5, 1});
    EXPECT_EQ(mover->transform().position(), Vector3(0, 5, 0)) << "moves happen in the step";
    Steps(1);
    EXPECT_EQ(mover->transform().position(), Vector3(0, 5, 1));
    Body(mover)->MoveRotation(Quaternion::Euler(0, 90, 0));
    Steps(1);
    EXPECT_EQ(mover->transform().rotation(), Quaternion::Euler(0, 90, 0));
}

TEST_F(PhysicsMotion, CarriedBallKickedFreeFliesAsARootBody) {
    auto* runner = Make("Runner", {0, 0, 0});
    auto* ball = Ball("Ball", {0, 1, 0.5f}, 0.11f, true);
    ball->transform().SetParent(&runner->transform());
    for (int i = 1; i <= 5; ++i) {
        runner->transform().SetPosition({0, 0, 0.1f * i});
        Steps(1);
    }
    // The kick: free of the carrier, dynamic, a fresh velocity in its own axes.
    Rigidbody* rb = Body(ball);
    // The order matters: the ball leaves its parent first, then becomes dynamic, then drops the
    // speed of 0.1 / 0.02 = 5 it had while carried. With that cleared, the kick alone sets its
    // speed to 10.
    ball->transform().SetParent(nullptr);
    rb->isKinematic = false;
    rb->SetVelocity({});
    rb->AddRelativeForce({0, 0, 10}, ForceMode::VelocityChange);
    Vector3 start = ball->transform().position();
    // The runner stopped at z 0.5 and the ball sits 0.5 ahead of it.
    EXPECT_EQ(start, Vector3(0, 1, 1.0f));
    // The runner keeps moving, so a ball still tied to it would be dragged along and miss the
    // distance of 10 * 0.2 = 2.
    for (int i = 6; i <= 15; ++i) {
        runner->transform().SetPosition({0, 0, 0.1f * i});
        Steps(1);
    }
    EXPECT_EQ(ball->transform().parent(), nullptr);
    EXPECT_NEAR(ball->transform().position().z, start.z + 10 * 0.2f, 1e-3f);
    EXPECT_LT(ball->transform().position().y, start.y);
    EXPECT_NEAR(rb->velocity().z, 10.0f, 1e-3f);
}

TEST_F(PhysicsMotion, MovingADynamicBodysTransformTeleportsIt) {
    auto* o = Ball("Body", {0, 0, 0}, 0.5f, false);
    Body(o)->useGravity = false;
    Body(o)->SetVelocity({1, 0, 0});
    Steps(2);
    // The jump of 10 units must not turn into speed. The next step starts from the new place with
    // the old velocity and adds 1 * 0.02 along x.
    o->transform().SetPosition({0, 10, 0});
    Steps(1);
    EXPECT_EQ(o->transform().position(), Vector3(0.02f, 10, 0));
    EXPECT_NEAR(Body(o)->velocity().x, 1.0f, 1e-5f);
}

TEST_F(PhysicsMotion, ChildCollidersFormOneBodyWithACentreOfMass) {
    auto* body = Make("Body", {0, 5, 0});
    body->AddComponent<Rigidbody>()->useGravity = false;
    auto* left = Box("Left", {-1, 5, 0}, {1, 1, 1});
    auto* right = Box("Right", {1, 5, 0}, {1, 1, 1});
    left->transform().SetParent(&body->transform());
    right->transform().SetParent(&body->transform());
    Steps(1);
    EXPECT_EQ(left->GetComponent<Collider>()->attachedRigidbody(), Body(body));
    EXPECT_EQ(Body(body)->worldCenterOfMass(), Vector3(0, 5, 0));
    // A push at one end turns the pair about the middle.
    Body(body)->AddForceAtPosition({0, 0, 1}, {1, 5, 0}, ForceMode::Impulse);
    Steps(1);
    // Inertia about y: two unit boxes of half a kilogram, one unit off the middle each.
    float inertia = 2 * (0.5f / 12 * 2 + 0.5f * 1);
    // The inertia is 2 * (0.083 + 0.5) = 1.167, so the expected spin is about -0.857. The linear
    // speed below is still the full impulse over the mass of 1, wherever the push acts.
    EXPECT_NEAR(Body(body)->angularVelocity().y, -1.0f / inertia, 1e-3f);
    EXPECT_NEAR(Body(body)->velocity().z, 1.0f, 1e-4f);
}

TEST_F(PhysicsMotion, SameSceneSameSimulation) {
    // Each run starts from a new context and builds its own scene, so nothing the first run leaves
    // behind can reach the second. The object pointers are used only within their run.
    auto run = [&] {
        NewContext();
        SceneManager::CreateScene("Physics Test");
        Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
        std::vector<SceneObject*> boxes;
        for (int i = 0; i < 6; ++i) {
            // The bricks start 0.05 apart in height and shifted sideways, so the stack falls and
            // presses together unevenly and small differences in contact handling can grow.
            auto* b = Box("Brick", {0.1f * i, 0.5f + 1.05f * i, 0.05f * i}, {1, 1, 1});
            b->AddComponent<Rigidbody>();
            boxes.push_back(b);
        }
        Steps(120);
        std::vector<float> out;
        for (auto* b : boxes)
            for (float v : {b->transform().position().x, b->transform().position().y,
                            b->transform().position().z, b->transform().rotation().w})
                out.push_back(v);
        return out;
    };
    auto first = run();
    auto second = run();
    // Floats are compared exactly on purpose: the same input must give the same bits, not just
    // close values.
    EXPECT_EQ(first, second);
}

// Two kinematic bodies follow the same path, `solid` with a collider from the start and `bare`
// without. Solid serves as the reference, so the test needs no velocity formula of its own.
TEST_F(PhysicsMotion, AKinematicBodyWithNothingToCollideKeepsTheVelocityItsAnimationGivesIt) {
    // A bare kinematic body dozes outside Bullet's updates; it must still report the velocity Bullet
    // would have worked out, before and after it wakes (a joint hangs on it, it gets a collider).
    auto* bare = Make("Bare", {0, 1, 0});
    bare->AddComponent<Rigidbody>()->isKinematic = true;
    auto* solid = Make("Solid", {0, 1, 0});
    solid->AddComponent<BoxCollider>();
    solid->AddComponent<Rigidbody>()->isKinematic = true;
    Body(solid)->useGravity = Body(bare)->useGravity = false;
    auto expectSame = [&](int step) {
        EXPECT_EQ(Body(bare)->velocity(), Body(solid)->velocity()) << "step " << step;
        EXPECT_EQ(Body(bare)->angularVelocity(), Body(solid)->angularVelocity()) << "step " << step;
    };
    // Checks that both agree before any step has run.
    expectSame(0);
    for (int i = 1; i <= 30; ++i) {
        // The height follows a sine and z grows with the square of the step, so the velocity
        // differs from step to step and a value left from the step before would show up.
        const Vector3 p{0.3f * i, 1 + 0.1f * std::sin(0.5f * i), 0.05f * i * i};
        const Quaternion q = Quaternion::Euler({7.0f * i, 3.0f * i, 0});
        for (auto* o : {bare, solid})
            o->transform().SetPositionAndRotation(p, q);
        if (i == 10) // a weight hangs on it: the joint needs its motion from Bullet from now on
            for (auto* o : {bare, solid}) {
                auto* weight = Ball("Weight", p + Vector3{0, -1, 0}, 0.2f, false);
                weight->AddComponent<HingeJoint>()->connectedBody = Body(o);
            }
        if (i == 20) // it has something to collide now; both bodies are built again
            for (auto* o : {bare, solid})
                o->AddComponent<BoxCollider>();
        Steps(1);
        expectSame(i);
        // Rules out that both agree only because both report zero. The x motion alone is 0.3 /
        // 0.02 = 15 units per second.
        if (i == 5) EXPECT_GT(Body(bare)->velocity().Magnitude(), 1.0f);
    }
}

TEST_F(PhysicsMotion, ABareKinematicBodyIsWhereItWasLastMovedWhenSomethingNeedsIt) {
    // Moved in one step, still in the next: made dynamic, it starts from there.
    auto* freed = Make("Freed", {0, 1, 0});
    freed->AddComponent<Rigidbody>()->isKinematic = true;
    Body(freed)->useGravity = false;
    // Moved in one step, still in the next: a joint hung on it then pivots where the two meet.
    auto* anchor = Make("Anchor", {0, 4, 0});
    anchor->AddComponent<Rigidbody>()->isKinematic = true;
    // Lets both bodies stand still first, so the move below starts from a known old position at x
    // 0.
    Steps(2);
    freed->transform().SetPosition({2, 1, 0});
    anchor->transform().SetPosition({2, 4, 0});
    // Carries the move into the physics world. The release and the joint follow only in the next
    // step, during which neither transform is moved, so the new position must have been
    // remembered.
    Steps(1);
    Body(freed)->isKinematic = false;
    auto* weight = Ball("Weight", {2, 3, 0}, 0.2f, false);
    auto* hinge = weight->AddComponent<HingeJoint>();
    hinge->connectedBody = Body(anchor);
    // One unit above the weight at (2, 3, 0) is (2, 4, 0), exactly where the anchor body now
    // stands.
    hinge->anchor = {0, 1, 0};
    Steps(1);
    EXPECT_NEAR(Vector3::Distance(freed->transform().position(), {2, 1, 0}), 0.0f, 1e-4f);
    ASSERT_TRUE(hinge->IsConnected());
    // With the anchor body still taken to be at x 0, the two pivots would be 2 units apart.
    EXPECT_NEAR(Vector3::Distance(hinge->WorldAnchor(), hinge->ConnectedWorldAnchor()), 0.0f, 1e-3f);
}

} // namespace
