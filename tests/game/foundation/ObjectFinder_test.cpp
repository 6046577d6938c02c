// The recursive search below an object: children only, first carrier ends the walk, and a later
// sibling that carries one replaces a deeper find.
#include "game/foundation/ObjectFinder.h"

#include "engine/scene/World.h"
#include "support/EngineTest.h"

using namespace engine;
using CommonUI::ObjectFinder;

namespace {

// Carries no data, since the tests only ask which object it sits on.
class Marker : public Component {};

class ObjectFinderTest : public testing_support::EngineTest {
protected:
    /// A child of `parent` (a root when null), optionally carrying a Marker.
    SceneObject* Child(SceneObject* parent, const char* name, bool marked) {
        SceneObject* o = SceneObject::Create(name);
        // The walk cases take the order in which children are attached as the sibling order, so
        // swapping two Child calls changes what a case tests.
        if (parent) o->transform().SetParent(&parent->transform());
        if (marked) o->AddComponent<Marker>();
        return o;
    }
    // `start` is passed by value, so the search fills this copy and the caller's reference stays
    // as it was. An empty or destroyed result reads as "none", a name no test object may therefore
    // have.
    std::string FoundOn(SceneObject* root, Ref<Marker> start = {}) {
        ObjectFinder::FindComponentInChildren(start, *root);
        return start ? start->sceneObject().name() : "none";
    }
};

// Each block builds a tree of its own. Roots of earlier blocks need no removal, because the search
// looks only below the root it is given.
TEST_F(ObjectFinderTest, WalkOrder) {
    {
        SCOPED_TRACE("the object itself is not examined");
        SceneObject* root = Child(nullptr, "root", true);
        Child(Child(root, "plain", false), "deep", true);
        EXPECT_EQ(FoundOn(root), "deep");
    }
    {
        SCOPED_TRACE("the first child carrying one ends the walk");
        SceneObject* root = Child(nullptr, "root", false);
        Child(root, "first", true);
        Child(root, "second", true);
        EXPECT_EQ(FoundOn(root), "first");
    }
    {
        SCOPED_TRACE("a carrying child wins over its own descendants");
        SceneObject* root = Child(nullptr, "root", false);
        // The carrier is examined before its subtree is entered, so "below" is not reached.
        Child(Child(root, "carrier", true), "below", true);
        EXPECT_EQ(FoundOn(root), "carrier");
    }
    {
        SCOPED_TRACE("a later sibling that carries one replaces a deeper find");
        SceneObject* root = Child(nullptr, "root", false);
        Child(Child(root, "plain", false), "deep", true);
        // By now "deep" is already held from inside "plain"; a direct child that carries a Marker
        // still overrides it.
        Child(root, "later", true);
        EXPECT_EQ(FoundOn(root), "later");
    }
    {
        SCOPED_TRACE("a deeper find stays when no later sibling carries one");
        SceneObject* root = Child(nullptr, "root", false);
        Child(Child(root, "plain", false), "deep", true);
        // The counterpart of the case above: "plain2" carries nothing itself, and a Marker further
        // down in it does not displace the one already held.
        Child(Child(root, "plain2", false), "deep2", true);
        EXPECT_EQ(FoundOn(root), "deep");
    }
    {
        SCOPED_TRACE("inactive children are searched too");
        SceneObject* root = Child(nullptr, "root", false);
        Child(root, "hidden", true)->SetActive(false);
        EXPECT_EQ(FoundOn(root), "hidden");
    }
    {
        SCOPED_TRACE("nothing below");
        SceneObject* root = Child(nullptr, "root", true);
        Child(root, "plain", false);
        EXPECT_EQ(FoundOn(root), "none");
    }
}

TEST_F(ObjectFinderTest, AHeldValueIsKeptUnlessItWasDestroyed) {
    SceneObject* root = Child(nullptr, "root", false);
    Child(root, "child", true);
    // Placed outside the searched tree, so the name returned tells a kept value from a newly found
    // one.
    Marker* held = Child(nullptr, "elsewhere", true)->GetComponent<Marker>();
    EXPECT_EQ(FoundOn(root, Ref<Marker>(held)), "elsewhere");
    // The raw pointer stays non-null after this; it is the Ref made from it that tests as empty,
    // which lets the search run.
    World::Get().RemoveNow(&held->sceneObject());
    EXPECT_EQ(FoundOn(root, Ref<Marker>(held)), "child") << "a destroyed component holds no value";
}

} // namespace
