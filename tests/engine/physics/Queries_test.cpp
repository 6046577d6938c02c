// Ray casts, sphere casts and sphere overlaps: nearest hits, layer masks, distances, triggers, scale.
#include "PhysicsTestSupport.h"
#include "engine/core/Layers.h"

#include <gmock/gmock.h>

#include <array>

using namespace engine;
using physics_test::PhysicsTest;

namespace {

class PhysicsQueries : public PhysicsTest {};

// Far is created before Near, so taking the first collider created would give the wrong hit. The
// direction has length 2, yet the distance is in world units: Near's front face is at 5 - 0.5 =
// 4.5, not at 2.25 direction lengths.
TEST_F(PhysicsQueries, RaycastReportsTheNearestHit) {
    Box("Far", {0, 0, 10}, {1, 1, 1});
    auto* near = Box("Near", {0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_EQ(hit.point, Vector3(0, 0, hit.distance));
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(hit.collider, near->GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform, &near->transform());
    EXPECT_EQ(hit.sceneObject(), near);

    // A collider on a child of a body reports the body and its transform.
    auto* body = Make("Body", {0, 0, 2});
    body->AddComponent<Rigidbody>()->isKinematic = true;
    // The front face of this box is at z 1.5, ahead of Near's at 4.5, so the same ray now has to
    // choose the part.
    auto* part = Box("Part", {0, 0, 2}, {1, 1, 1});
    part->transform().SetParent(&body->transform());
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, part->GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody, Body(body));
    EXPECT_EQ(hit.transform, &body->transform());
}

// One row of the filter table: the settings of a ray and the object it should report. The text in
// `what` is printed when the row fails.
struct FilterCase {
    const char* what;
    int mask;
    float maxDistance;
    QueryTriggerInteraction triggers;
    const char* expected; // nearest hit, or "" for none
};

class PhysicsQueryFilters : public PhysicsQueries, public testing::WithParamInterface<FilterCase> {};

// Each row casts the same ray through the same four boxes, so the arguments alone decide the
// result. Front faces lie half a unit before the centres, at 1.5, 2.5, 4.5 and 9.5. That is why a
// length of 2.6 reaches Zone and 2.4 does not, and why 4.4 falls just short of Wall.
TEST_P(PhysicsQueryFilters, MaskDistanceAndTriggersChooseTheHit) {
    // Along +z: Hidden (Ignore Raycast) at 2, Zone (trigger) at 3, Wall at 5, Rock (Obstacle) at 10.
    Box("Hidden", {0, 0, 2}, {1, 1, 1})->SetLayer(Layers::IgnoreRaycast);
    Box("Zone", {0, 0, 3}, {1, 1, 1}, true);
    Box("Wall", {0, 0, 5}, {1, 1, 1});
    Box("Rock", {0, 0, 10}, {1, 1, 1})->SetLayer(Layers::NameToLayer("Obstacle"));
    const FilterCase& c = GetParam();
    RaycastHit hit;
    bool any = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, c.maxDistance, c.mask, c.triggers);
    // The hit is read only when the cast succeeded, since after a miss there is no object to name.
    EXPECT_EQ(any ? hit.sceneObject()->name() : std::string(), c.expected) << c.what;
    // The overload that returns no hit details must give the same answer for the same filters.
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, c.maxDistance, c.mask, c.triggers), any);
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsQueries, PhysicsQueryFilters,
    testing::Values(FilterCase{"defaults skip Ignore Raycast, hit triggers", Physics::DefaultRaycastLayers,
                               Mathf::Infinity, QueryTriggerInteraction::UseGlobal, "Zone"},
                    FilterCase{"triggers ignored", Physics::DefaultRaycastLayers, Mathf::Infinity,
                               QueryTriggerInteraction::Ignore, "Wall"},
                    FilterCase{"all layers", Physics::AllLayers, Mathf::Infinity,
                               QueryTriggerInteraction::UseGlobal, "Hidden"},
                    FilterCase{"one layer", Layers::GetMask({"Obstacle"}), Mathf::Infinity,
                               QueryTriggerInteraction::UseGlobal, "Rock"},
                    FilterCase{"short ray reaches the trigger", Physics::DefaultRaycastLayers, 2.6f,
                               QueryTriggerInteraction::UseGlobal, "Zone"},
                    FilterCase{"short ray stops before it", Physics::DefaultRaycastLayers, 2.4f,
                               QueryTriggerInteraction::UseGlobal, ""},
                    FilterCase{"too short for the wall", Physics::DefaultRaycastLayers, 4.4f,
                               QueryTriggerInteraction::Ignore, ""},
                    FilterCase{"nothing on the mask", 0, Mathf::Infinity, QueryTriggerInteraction::Collide,
                               ""}));

// The global switch decides only for calls that use UseGlobal, which the short overload does by
// default. An explicit Collide overrides the switch, so the same trigger is found again.
TEST_F(PhysicsQueries, GlobalTriggerSettingAppliesToUseGlobal) {
    Box("Zone", {0, 0, 3}, {1, 1, 1}, true);
    Physics::SetQueriesHitTriggers(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, Mathf::Infinity, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Collide));
}

// Creation order is C, A, B while the front faces are at 8.5, 2.5 and 5.5, so the expected order
// can only come from sorting by distance. Off spans x 3.5 to 4.5 and stays clear of the ray. B is
// a trigger, which is why ignoring triggers leaves two hits.
TEST_F(PhysicsQueries, RaycastAllListsEveryHitNearestFirst) {
    Box("C", {0, 0, 9}, {1, 1, 1});
    Box("A", {0, 0, 3}, {1, 1, 1});
    Box("B", {0, 0, 6}, {1, 1, 1}, true);
    Box("Off", {4, 0, 6}, {1, 1, 1});
    auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 20);
    std::vector<std::string> names;
    for (auto& h : hits)
        names.push_back(h.sceneObject()->name());
    EXPECT_THAT(names, testing::ElementsAre("A", "B", "C"));
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-3f);
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 20, Physics::DefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore)
                  .size(),
              2u);
}

// Around spans -2 to 2 on each axis with the ray starting at its centre. Neither the start nor the
// far wall at z 2 counts as a hit, so the first one is Ahead at 5.5.
TEST_F(PhysicsQueries, RayStartingInsideAColliderDoesNotHitIt) {
    Box("Around", {0, 0, 0}, {4, 4, 4});
    Box("Ahead", {0, 0, 6}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.sceneObject()->name(), "Ahead");
}

TEST_F(PhysicsQueries, SphereCastFindsWhatAThinRayMisses) {
    // The post covers x 0.7 to 0.9 and z 4.9 to 5.1: out of reach of a ray at x 0, but within a
    // sphere of radius 1.
    Box("Post", {0.8f, 0, 5}, {0.2f, 4, 0.2f});
    Box("Beside", {0, 0, 0}, {0.5f, 0.5f, 0.5f}); // overlapped at the start: not hit
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10, Physics::DefaultRaycastLayers));
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 1.0f, {0, 0, 1}, hit, 10));
    EXPECT_EQ(hit.sceneObject()->name(), "Post");
    // The sphere meets the post's near face edge at x 0.7: z = 4.9 - sqrt(1 - 0.7^2).
    EXPECT_NEAR(hit.distance, 4.9f - std::sqrt(1 - 0.49f), 0.02f);
    // The point is where the surfaces touch, on the post's edge, and not the centre of the sphere,
    // which stays at x 0.
    EXPECT_NEAR(hit.point.x, 0.7f, 0.02f);
    // The centre has to travel about 4.19 before it touches the post, so a limit of 3 finds
    // nothing. Beside overlaps the start and must not be reported here either.
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 1.0f, {0, 0, 1}, hit, 3));
}

TEST_F(PhysicsQueries, OverlapSphereFindsTouchingShapesExactly) {
    Box("Inside", {1, 0, 0}, {1, 1, 1});
    // The near face is at 2.4 - 0.5 = 1.9, just inside the radius of 2.
    Box("Touching", {0, 0, 2.4f}, {1, 1, 1});
    // A box turned 45 degrees: its bounds reach into the sphere, its corner does not.
    auto* turned = Box("Turned", {2.3f, 2.3f, 0}, {1, 1, 1});
    // Half the diagonal is 0.71, so the turned box's bounds begin at x and y 1.59 and overlap the
    // query's own bounds, which end at 2. The nearest face is 3.25 - 0.5 = 2.75 from the centre,
    // so a check of bounds alone would list this box wrongly.
    turned->transform().SetEulerAngles({0, 0, 45});
    // The ball's surface reaches x = -2.2 + 0.25 = -1.95, so it is found although its centre lies
    // outside the query sphere.
    auto* ball = Ball("Ball", {-2.2f, 0, 0}, 0.25f, false);
    Body(ball)->useGravity = false;
    Make("Capsule", {0, -3, 0})->AddComponent<CapsuleCollider>()->height = 3; // reaches y = -1.5
    Box("Hidden", {0, 1, 0}, {1, 1, 1})->SetLayer(Layers::IgnoreRaycast);
    auto found = Physics::OverlapSphere({0, 0, 0}, 2.0f);
    std::vector<std::string> names;
    for (auto* c : found)
        names.push_back(c->sceneObject().name());
    // ElementsAre checks the order as well: results come in creation order, not by distance.
    // Hidden overlaps the sphere but is missing because the default mask leaves out its layer.
    EXPECT_THAT(names, testing::ElementsAre("Inside", "Touching", "Ball", "Capsule"));
    // Both small spheres sit at the centre of Hidden, so only the layer mask separates the two
    // answers.
    EXPECT_TRUE(Physics::CheckSphere({0, 1, 0}, 0.1f, Physics::AllLayers));
    EXPECT_FALSE(Physics::CheckSphere({0, 1, 0}, 0.1f));
    EXPECT_FALSE(Physics::CheckSphere({0, 10, 0}, 1.0f));
}

// The pebbles run from x 0 to 2.95 and the query covers -3.5 to 6.5, so all 60 qualify and the
// size of the array is the only limit.
TEST_F(PhysicsQueries, OverlapSphereNonAllocStopsAtTheCap) {
    for (int i = 0; i < 60; ++i)
        Make("Pebble", {0.05f * i, 0, 0})->AddComponent<SphereCollider>()->radius = 0.1f;
    std::array<Collider*, 50> results{};
    int n = Physics::OverlapSphereNonAlloc({1.5f, 0, 0}, 5, results);
    EXPECT_EQ(n, 50);
    auto all = Physics::OverlapSphere({1.5f, 0, 0}, 5);
    // Asserted first because the three-iterator std::equal below reads 50 elements from `all`
    // without checking its length.
    ASSERT_EQ(all.size(), 60u);
    EXPECT_TRUE(std::equal(results.begin(), results.end(), all.begin()))
        << "the first ones in creation order";
}

TEST_F(PhysicsQueries, ScaleAppliesToEveryShape) {
    auto* box = Box("Box", {0, 0, 0}, {1, 1, 1});
    // A half size of 0.5 times 2 puts the front face at z -1.
    box->transform().SetLocalScale({2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, -10}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.point.z, -1.0f, 1e-3f);
    auto* parent = Make("Parent", {0, 10, 0});
    auto* sphere = Make("Sphere", {0, 10, 0});
    sphere->AddComponent<SphereCollider>()->radius = 0.5f;
    sphere->transform().SetParent(&parent->transform());
    // The scale is set on the parent after the sphere was attached, so the collider must use the
    // scale of the whole chain: 0.5 * 3 = 1.5, which puts the top at y 11.5.
    parent->transform().SetLocalScale({3, 3, 3});
    ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 11.5f, 1e-3f);
    EXPECT_NEAR(sphere->GetComponent<Collider>()->bounds().extents.x, 1.5f, 1e-4f);
    auto* capsule = Make("Capsule", {10, 0, 0});
    auto* cc = capsule->AddComponent<CapsuleCollider>();
    // Direction 0 lays the capsule along x, so an x scale of 2 stretches its half length from 1 to
    // 2. The scales across the axis are 1, so the radius of 0.5 stays.
    cc->direction = 0;
    capsule->transform().SetLocalScale({2, 1, 1});
    EXPECT_EQ(cc->bounds().extents, Vector3(2, 0.5f, 0.5f));
}

// No step runs in this test, so each query has to pick up the last edit by itself. At x 3 the unit
// box spans 2.5 to 3.5 and the ray misses it; widened to 7 it spans -0.5 to 6.5 and is hit again.
TEST_F(PhysicsQueries, StaticColliderIsFoundWhereItsTransformIsNow) {
    auto* box = Box("Box", {0, 0, 5}, {1, 1, 1});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box->transform().SetPosition({3, 0, 5});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1})) << "no physics step needed";
    box->GetComponent<BoxCollider>()->size = {7, 1, 1};
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(PhysicsQueries, StaticColliderMovesWithAnAncestorBetweenQueries) {
    // Only shapes whose transforms moved are synced again: a move two levels up must count.
    auto* top = Make("Top", {0, 0, 0});
    auto* mid = Make("Mid", {0, 0, 0});
    mid->transform().SetParent(&top->transform());
    auto* box = Box("Box", {0, 0, 5}, {1, 1, 1});
    box->transform().SetParent(&mid->transform());
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    // This second query finds nothing changed. The move of `top` that follows must still be
    // noticed after such an idle query.
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1})) << "nothing moved";
    top->transform().SetPosition({3, 0, 0});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}));
    top->transform().SetPosition({0, 0, 0});
    // Halving z about the origin moves the centre from 5 to 2.5 and the half depth from 0.5 to
    // 0.25, which puts the front face at 2.25.
    mid->transform().SetLocalScale({1, 1, 0.5f}); // the box shrinks and comes nearer
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 2.25f, 1e-3f);
    // Detaching keeps the world pose and size, so the distance is still 2.25. If the box still
    // followed `mid`, the move to x 5 would carry it out of the ray.
    box->transform().SetParent(nullptr);
    mid->transform().SetPosition({5, 0, 0});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit)) << "no longer below the one that moved";
    EXPECT_NEAR(hit.distance, 2.25f, 1e-3f);
}

TEST_F(PhysicsQueries, QueriesBackToBackSeeEditsMadeWhileNothingMoves) {
    // A query right after another skips the sync when no transform moved: edits of fields and parts
    // made in between must still be seen.
    auto* box = Box("Box", {0, 0, 5}, {1, 1, 1});
    auto* collider = box->GetComponent<BoxCollider>();
    const auto ignore = QueryTriggerInteraction::Ignore;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, ~0, ignore));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    collider->isTrigger = true;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, ~0, ignore)) << "now a trigger";
    collider->isTrigger = false;
    // The offset puts the box's middle at z 4 and its front face at 3.5, with no change to the
    // transform.
    collider->center = {0, 0, -1};
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, ~0, ignore));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f) << "the centre moved, the transform did not";
    box->AddComponent<Rigidbody>()->isKinematic = true;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, ~0, ignore));
    EXPECT_EQ(hit.rigidbody, Body(box)) << "a body added in between owns the collider";
    // The ball's front is at 1.75, ahead of the box at 3.5. With a radius of 1 it moves to 1.0,
    // and with the collider disabled the box is nearest again.
    auto* ball = Ball("Ball", {0, 0, 2}, 0.25f, true);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, ~0, ignore));
    EXPECT_EQ(hit.sceneObject(), ball);
    ball->GetComponent<SphereCollider>()->radius = 1;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, ~0, ignore));
    EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);
    ball->GetComponent<SphereCollider>()->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, ~0, ignore));
    EXPECT_EQ(hit.sceneObject(), box);
    // Switches the body from kinematic to dynamic between two queries. Gravity goes off as well,
    // so the steps below can check that neither the switch nor the shifted collider moves the
    // transform.
    Body(box)->isKinematic = false;
    Body(box)->useGravity = false;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, ~0, ignore));
    EXPECT_FALSE(Body(box)->isKinematic);
    Steps(3);
    EXPECT_EQ(box->transform().position(), Vector3(0, 0, 5)) << "no gravity: it stays";
}

TEST_F(PhysicsQueries, WithoutAutoSyncQueriesSeeTheLastStep) {
    auto* box = Box("Box", {0, 0, 5}, {1, 1, 1});
    // Puts the box into the physics world while syncing is still automatic, so the later queries
    // have an old position to find.
    Steps(1);
    Physics::SetAutoSyncTransforms(false);
    box->transform().SetPosition({3, 0, 5});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box->transform().SetPosition({0, 0, 5});
    // A physics step brings moved transforms in line even with automatic syncing off, so no
    // SyncTransforms call is needed here.
    Steps(1);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    NewContext();
    EXPECT_TRUE(Physics::autoSyncTransforms()) << "the engine reset restores the default";
}

// After ten steps of 0.02 s the ball has dropped from y 10 to about 5.8. The expected point is
// built from the position read after the steps, so the test compares query and simulation without
// depending on the exact fall.
TEST_F(PhysicsQueries, FallingBodyIsFoundWhereTheLastStepPutIt) {
    auto* ball = Ball("Ball", {0, 10, 0}, 0.5f, false);
    Body(ball)->SetVelocity({0, -20, 0});
    Steps(10);
    float y = ball->transform().position().y;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, y + 0.5f, 1e-3f);
}

// The three groups stand in columns at x 0, 10 and 20, so a ray in one column meets another group
// only after a test moves or widens it.
TEST_F(PhysicsQueries, AQueryOfSomeLayersSeesWhatMovedOnThemWhateverElseMoved) {
    // A query brings only its own layers in line; each of the others is in line when a query sees it.
    const int obstacle = Layers::NameToLayer("Obstacle"), player = Layers::NameToLayer("Player");
    const int ball = Layers::NameToLayer("Ball");
    auto* rock = Box("Rock", {0, 0, 5}, {1, 1, 1});
    rock->SetLayer(obstacle);
    auto* carrier = Make("Carrier", {10, 0, 0});
    carrier->SetLayer(player);
    carrier->AddComponent<Rigidbody>()->isKinematic = true;
    auto* arm = Box("Arm", {10, 0, 5}, {1, 1, 1});
    arm->SetLayer(player);
    arm->transform().SetParent(&carrier->transform());
    auto* falling = Ball("Falling", {20, 10, 0}, 0.5f, false);
    falling->SetLayer(ball);
    Steps(1);
    RaycastHit hit;
    // The `mask` parameter is a layer number, which the lambda turns into a mask with that one
    // bit. It casts along +z in the column at `x` and leaves the details in the shared `hit`.
    auto cast = [&](float x, int mask) {
        return Physics::Raycast({x, 0, 0}, {0, 0, 1}, hit, 100, 1 << mask);
    };
    ASSERT_TRUE(cast(0, obstacle));
    ASSERT_TRUE(cast(10, player));

    // Both objects move before either layer is queried. The obstacle query runs first and must not
    // use up the pending change on the player layer.
    rock->transform().SetPosition({3, 0, 5});
    carrier->transform().SetPosition({13, 0, 0});
    EXPECT_FALSE(cast(0, obstacle));
    EXPECT_TRUE(cast(3, obstacle));
    EXPECT_FALSE(cast(10, player)) << "the body's part went with the body";
    ASSERT_TRUE(cast(13, player));
    EXPECT_EQ(hit.rigidbody, Body(carrier));
    EXPECT_FALSE(cast(3, player)) << "a query of one layer does not see another's";

    // The ball's layer is queried for the first time after these steps, although other layers were
    // queried before.
    Steps(5);
    const float y = falling->transform().position().y;
    ASSERT_TRUE(Physics::Raycast({20, 20, 0}, {0, -1, 0}, hit, 100, 1 << ball));
    EXPECT_NEAR(hit.point.y, y + 0.5f, 1e-3f) << "where the last step put it";

    // An edit on a layer no query looked at is seen by the first query that looks.
    arm->GetComponent<BoxCollider>()->size = {7, 1, 1};
    // The obstacle query comes first again, so the arm's new size waits through a query that does
    // not include its layer. Centred at x 13 the arm now spans 9.5 to 16.5, which brings it into
    // the ray at x 10.
    rock->transform().SetPosition({0, 0, 5});
    EXPECT_TRUE(cast(0, obstacle));
    EXPECT_TRUE(cast(10, player)) << "the arm grew";
    EXPECT_TRUE(Physics::Raycast({10, 0, 0}, {0, 0, 1}, hit, 100, Physics::AllLayers));
    EXPECT_EQ(hit.sceneObject(), arm);

    // With nothing moving between queries, edits are still seen: a size, a role, a layer.
    ASSERT_TRUE(cast(0, obstacle));
    // A depth of 5 around z 5 puts the front face at 2.5.
    rock->GetComponent<BoxCollider>()->size = {1, 1, 5};
    ASSERT_TRUE(cast(0, obstacle));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    rock->GetComponent<BoxCollider>()->isTrigger = true;
    EXPECT_FALSE(
        Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, 1 << obstacle, QueryTriggerInteraction::Ignore));
    rock->GetComponent<BoxCollider>()->isTrigger = false;
    // Changing the layer has to move the collider from one mask to the other with no move of its
    // transform, and back again below.
    rock->SetLayer(ball);
    EXPECT_FALSE(cast(0, obstacle));
    EXPECT_TRUE(cast(0, ball));
    rock->SetLayer(obstacle);
    EXPECT_FALSE(cast(0, ball)) << "back on its layer";
    EXPECT_TRUE(cast(0, obstacle));

    // A collider gone between queries of the same layers, then something else moving.
    DestroyImmediate(rock->GetComponent<BoxCollider>());
    EXPECT_FALSE(cast(0, obstacle));
    // Gives the next sync something to do, which must not bring back the destroyed collider. The
    // arm is centred on x 10 again.
    carrier->transform().SetPosition({10, 0, 0});
    EXPECT_FALSE(cast(0, obstacle));
    EXPECT_TRUE(cast(10, player));
}

} // namespace
