// Hierarchy poses: world/local conversions, re-parenting that keeps the world pose, look-at,
// rotate and translate in own or world axes.
#include "engine/scene/Transform.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class Transforms : public testing_support::EngineTest {};

TEST_F(Transforms, ChildFollowsParentAndConvertsPoints) {
    auto* parent = SceneObject::Create("P");
    auto* child = SceneObject::Create("C");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    // With false the child keeps its local values and takes on the parent's pose, instead of being
    // adjusted to stay where it was.
    child->transform().SetParent(&parent->transform(), false);
    child->transform().SetLocalPosition({0, 0, 1});
    // Scale comes first, then rotation, then position: (0,0,1) doubles to (0,0,2), a turn of 90
    // degrees about y makes it (2,0,0), and adding (10,0,0) gives (12,0,0). The next check runs
    // the same steps backwards.
    EXPECT_TRUE(child->transform().position() == Vector3(12, 0, 0));
    EXPECT_TRUE(parent->transform().InverseTransformPoint({12, 0, 0}) == Vector3(0, 0, 1));
    EXPECT_NEAR(child->transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_TRUE(child->transform().forward() == Vector3::right());
    EXPECT_EQ(parent->transform().Find("C"), &child->transform());
}

TEST_F(Transforms, ReparentingKeepsWorldPoseUnlessAskedNot) {
    auto* a = SceneObject::Create("A");
    auto* b = SceneObject::Create("B");
    a->transform().SetPosition({1, 2, 3});
    a->transform().SetEulerAngles({0, 45, 0});
    b->transform().SetPosition({5, 5, 5});
    // Without the second argument the world pose is kept, so the local position is recalculated
    // against the moved and turned parent.
    b->transform().SetParent(&a->transform());
    EXPECT_TRUE(b->transform().position() == Vector3(5, 5, 5));
    b->transform().SetParent(nullptr);
    EXPECT_TRUE(b->transform().position() == Vector3(5, 5, 5));
    // A null parent makes b a root again, next to a.
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 2);
    // As a root, b had (5,5,5) as both local and world position. With false that number stays
    // local, so this time the object moves in the world.
    b->transform().SetParent(&a->transform(), false);
    EXPECT_TRUE(b->transform().localPosition() == Vector3(5, 5, 5));
    a->transform().SetParent(&b->transform()); // a cycle is refused
    // b is below a at this point, so the refused call must leave a as a root.
    EXPECT_EQ(a->transform().parent(), nullptr);
}

TEST_F(Transforms, RotateTranslateAndLookAt) {
    auto* o = SceneObject::Create("O");
    Transform& t = o->transform();
    t.Rotate({0, 90, 0});
    t.Translate({0, 0, 1}); // own axes: forward is now +x
    EXPECT_TRUE(t.position() == Vector3(1, 0, 0));
    // Moves along the world z axis despite the turn, so z grows and x stays: (1,0,0) becomes
    // (1,0,1).
    t.Translate({0, 0, 1}, Space::World);
    EXPECT_TRUE(t.position() == Vector3(1, 0, 1));
    t.SetEulerAngles({0, -40, 0});
    // Angles are read back from the rotation within 0 to 360, so -40 returns as 320; the tolerance
    // covers the rounding of that conversion.
    EXPECT_NEAR(t.eulerAngles().y, 320.0f, 1e-3f);
    // LookAt aims from the current position, so only from the origin does (0,0,-5) give exactly
    // the backward direction.
    t.SetPosition({0, 0, 0});
    t.LookAt(Vector3(0, 0, -5));
    EXPECT_TRUE(t.forward() == Vector3::back());
    t.SetRotation(Quaternion::identity());
    t.Rotate({1, 0, 0}, 90, Space::World);
    // A positive turn about x tips forward down: (0,0,1) becomes (0,-1,0).
    EXPECT_NEAR(t.forward().y, -1.0f, 1e-5f);
}

TEST_F(Transforms, DeactivatingParentHidesChildrenFromFinds) {
    auto* p = SceneObject::Create("P");
    auto* c = SceneObject::Create("C");
    c->SetTag("Player");
    c->transform().SetParent(&p->transform());
    EXPECT_EQ(World::Get().FindWithTag("Player"), c);
    p->SetActive(false);
    EXPECT_FALSE(c->IsActiveInHierarchy());
    // The child's own flag stays set while the parent is off. That is why switching the parent
    // back on is enough to make the child findable again.
    EXPECT_TRUE(c->IsActiveSelf());
    EXPECT_EQ(World::Get().FindWithTag("Player"), nullptr);
    p->SetActive(true);
    EXPECT_EQ(World::Get().FindObjectsWithTag("Player").size(), 1u);
}

} // namespace

// A pose read once is cached; every way of moving an ancestor must reach the cached pose below it.
// The reference is the same chain built afresh, whose poses were never read before.
TEST_F(Transforms, CachedWorldPoseFollowsEveryChangeAbove) {
    // The three objects from top to bottom; each change gets the whole chain and picks the object
    // it moves.
    struct Chain {
        SceneObject *root, *mid, *leaf;
    };
    // Both chains go through the same calls with the same numbers, so a difference in the final
    // poses can only come from what was cached. The turn on the middle object makes the order of
    // composing matter for the leaf.
    auto build = [](const char* name) {
        Chain c{SceneObject::Create(name), SceneObject::Create("Mid"), SceneObject::Create("Leaf")};
        c.mid->transform().SetParent(&c.root->transform(), false);
        c.leaf->transform().SetParent(&c.mid->transform(), false);
        c.root->transform().SetLocalPosition({1, 2, 3});
        c.mid->transform().SetLocalPosition({0, 1, 2});
        c.mid->transform().SetLocalEulerAngles({0, 30, 0});
        c.leaf->transform().SetLocalPosition({0.5f, 0, 1});
        return c;
    };
    using Change = void (*)(Chain&);
    // Each entry moves the root or the middle object and leaves the leaf alone. The lambdas
    // capture nothing, which lets them convert to the plain function pointer type. A new way to
    // move a transform needs an entry here to be covered.
    const std::pair<const char*, Change> changes[] = {
        {"root SetPosition",
         [](Chain& c) {
             c.root->transform().SetPosition({4, 0, 0});
         }},
        {"root SetLocalRotation",
         [](Chain& c) { c.root->transform().SetLocalRotation(Quaternion::Euler(10, 20, 30)); }},
        {"root SetLocalScale",
         [](Chain& c) {
             c.root->transform().SetLocalScale({2, 1, 3});
         }},
        {"root SetLocalEulerAngles",
         [](Chain& c) {
             c.root->transform().SetLocalEulerAngles({0, 90, 0});
         }},
        {"mid Rotate self",
         [](Chain& c) {
             c.mid->transform().Rotate({0, 45, 0});
         }},
        {"mid Rotate world",
         [](Chain& c) {
             c.mid->transform().Rotate({1, 0, 0}, 30, Space::World);
         }},
        {"mid Translate",
         [](Chain& c) {
             c.mid->transform().Translate({0, 0, 2});
         }},
        {"mid LookAt", [](Chain& c) { c.mid->transform().LookAt(Vector3(5, 5, 5)); }},
        {"mid re-parented to the root's parent",
         [](Chain& c) { c.mid->transform().SetParent(nullptr, false); }},
        {"root put under another", [](Chain& c) {
             // Created anew on each call, so the cached and the fresh chain each get a parent of
             // their own with the same pose.
             auto* other = SceneObject::Create("Other");
             other->transform().SetLocalPosition({0, -3, 7});
             c.root->transform().SetParent(&other->transform(), false);
         }}};
    for (const auto& [what, change] : changes) {
        Chain cached = build("Cached");
        const Transform& leaf = cached.leaf->transform();
        (void)leaf.position(); // fill the cache all the way up
        // Taken once the poses have been composed, so a later difference comes from the change and
        // not from the first read.
        const uint64_t before = leaf.worldStamp();
        EXPECT_EQ(leaf.worldStamp(), before) << what << ": reading does not move it";
        change(cached);
        // Objects from earlier rounds stay in the world under the same names; the checks therefore
        // go through the pointers in Chain and not through a search by name.
        Chain fresh = build("Fresh");
        change(fresh);
        EXPECT_NE(leaf.worldStamp(), before) << what;
        EXPECT_EQ(leaf.position(), fresh.leaf->transform().position()) << what;
        EXPECT_EQ(leaf.rotation(), fresh.leaf->transform().rotation()) << what;
        EXPECT_EQ(leaf.lossyScale(), fresh.leaf->transform().lossyScale()) << what;
    }
}

// Stamps are read without the pose (the physics sync does): a transform still waiting for its pose
// to be composed, or below one that is, must still get a new stamp on each later move.
TEST_F(Transforms, StampReadWithoutThePoseChangesOnEveryLaterMove) {
    // Goes through the six pairs in which the moved object is the one read or lies above it. A
    // move below the reader is left out, since it does not alter the reader's pose.
    for (int reader = 0; reader < 3; ++reader)
        for (int mover = 0; mover <= reader; ++mover) {
            SceneObject* chain[3] = {SceneObject::Create("Root"), SceneObject::Create("Mid"),
                                     SceneObject::Create("Leaf")};
            chain[1]->transform().SetParent(&chain[0]->transform(), false);
            chain[2]->transform().SetParent(&chain[1]->transform(), false);
            const Transform& read = chain[reader]->transform();
            Transform& moved = chain[mover]->transform();
            const Transform& leaf = chain[2]->transform();
            SCOPED_TRACE(testing::Message() << "reader " << reader << ", mover " << mover);
            uint64_t last = read.worldStamp();
            for (int step = 1; step <= 3; ++step) {
                // The positions 1, 2 and 3 all differ, so each step is a real move. Only the stamp
                // is read in between, which leaves the pose uncomposed from one step to the next.
                moved.SetLocalPosition({static_cast<float>(step), 0, 0});
                const uint64_t now = read.worldStamp();
                EXPECT_NE(now, last) << "move " << step;
                EXPECT_EQ(read.worldStamp(), now) << "reading does not move it";
                last = now;
            }
            // A stamp read below, after its ancestors were read: the walk up stops early and still
            // leaves the way down open.
            const uint64_t leafBefore = leaf.worldStamp();
            // 9 differs from the last step's 3. The other two objects sit at the origin without
            // rotation, so the leaf ends at (9,0,0) whichever of the three was moved.
            moved.SetLocalPosition({9, 0, 0});
            EXPECT_NE(leaf.worldStamp(), leafBefore);
            EXPECT_EQ(leaf.position(), Vector3(9, 0, 0));
        }
}

TEST_F(Transforms, DestroyedParentLeavesNoStalePoseOnTheDetachedChild) {
    auto* parent = SceneObject::Create("P");
    auto* child = SceneObject::Create("C");
    parent->transform().SetPosition({10, 0, 0});
    child->transform().SetParent(&parent->transform(), false);
    child->transform().SetLocalPosition({1, 0, 0});
    EXPECT_EQ(child->transform().position(), Vector3(11, 0, 0));
    // The read before this cached 10 + 1 = 11. Detaching with false keeps the local (1,0,0), so
    // the next read must drop the parent's share and give 1.
    child->transform().SetParent(nullptr, false);
    EXPECT_EQ(child->transform().position(), Vector3(1, 0, 0));
}

namespace {

// FindWithTag remembers its answers while the hierarchy stays the same: every change must count.
TEST_F(Transforms, FindWithTagFollowsEveryChangeOfTheHierarchy) {
    auto& world = World::Get();
    auto* first = SceneObject::Create("First");
    first->SetTag("Ball");
    EXPECT_EQ(world.FindWithTag("Ball"), first);
    // Finding nothing is an answer that could be remembered too; the object created next has to
    // replace it.
    EXPECT_EQ(world.FindWithTag("Goal"), nullptr);
    auto* goal = SceneObject::Create("Goal");
    goal->SetTag("Goal");
    EXPECT_EQ(world.FindWithTag("Goal"), goal) << "a new object";
    first->SetTag("Untagged");
    EXPECT_EQ(world.FindWithTag("Ball"), nullptr) << "retagged";
    first->SetTag("Ball");
    auto* holder = SceneObject::Create("Holder");
    auto* second = SceneObject::Create("Second");
    second->SetTag("Ball");
    second->transform().SetParent(&holder->transform());
    // Both objects carry the tag now. First wins because it comes before Holder among the roots,
    // and the search follows the order of the hierarchy.
    EXPECT_EQ(world.FindWithTag("Ball"), first);
    first->SetActive(false);
    EXPECT_EQ(world.FindWithTag("Ball"), second) << "deactivated";
    first->SetActive(true);
    // The new child goes behind Second under the same parent, so the answer changes although no
    // tag or active flag did.
    first->transform().SetParent(&holder->transform());
    EXPECT_EQ(world.FindWithTag("Ball"), second) << "moved below, after the other";
    first->transform().SetAsFirstSibling();
    EXPECT_EQ(world.FindWithTag("Ball"), first) << "reordered";
    // No frame runs between this call and the check, so the object must drop out of the search as
    // soon as its destruction is requested.
    Destroy(first);
    EXPECT_EQ(world.FindWithTag("Ball"), second) << "being destroyed";
}

} // namespace
