// GetComponent<T> keeps its answers between calls: they must follow the component list as it changes
// (the first T in list order, never a removed one), and the hooks a type overrides decide which
// components the animator's IK pass calls.
#include "engine/scene/SceneObject.h"
#include "support/EngineTest.h"

using namespace engine;

namespace component_lookup_test {

struct Base : Component {};
struct Derived : Base {};
struct Other : Component {};
struct Tagged {
    virtual ~Tagged() = default;
    int tag = 7;
};
struct Both : Component, Tagged {};
struct Fifth : Component {};
struct Sixth : Component {};

struct NoIK : Component {};
struct PublicIK : Component {
    void OnAnimatorIK(int) override {}
};
class PrivateIK : public Component {
    void OnAnimatorIK(int) override {}
};
struct InheritsIK : PublicIK {};

} // namespace component_lookup_test

namespace {

using namespace component_lookup_test;

class ComponentLookup : public testing_support::EngineTest {};

TEST_F(ComponentLookup, AnswersFollowTheListAsComponentsComeAndGo) {
    SceneObject* o = SceneObject::Create("O");
    EXPECT_EQ(o->GetComponent<Base>(), nullptr);
    auto* d = o->AddComponent<Derived>();
    EXPECT_EQ(o->GetComponent<Base>(), d) << "a remembered miss is forgotten when a component comes";
    auto* b = o->AddComponent<Base>();
    EXPECT_EQ(o->GetComponent<Base>(), d) << "the first in list order, not the exact type";
    EXPECT_EQ(o->GetComponent<Derived>(), d);

    Destroy(d); // goes at the end of the frame
    EXPECT_EQ(o->GetComponent<Base>(), d);
    RunFrames(1);
    EXPECT_EQ(o->GetComponent<Base>(), b);
    EXPECT_EQ(o->GetComponent<Derived>(), nullptr);

    DestroyImmediate(b); // flagged at once, still on the list until the frame's end
    EXPECT_EQ(o->GetComponent<Base>(), nullptr);
    RunFrames(1);
    EXPECT_EQ(o->GetComponent<Base>(), nullptr);
    auto* d2 = o->AddComponent<Derived>();
    EXPECT_EQ(o->GetComponent<Base>(), d2);
}

TEST_F(ComponentLookup, CrossCastsAndManyTypesKeepTheirOwnAnswers) {
    SceneObject* o = SceneObject::Create("O");
    auto* other = o->AddComponent<Other>();
    auto* both = o->AddComponent<Both>();
    auto* fifth = o->AddComponent<Fifth>();
    // More types than answers kept: each round evicts some, and none may answer for another.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(o->GetComponent<Other>(), other);
        Tagged* t = o->GetComponent<Tagged>();
        ASSERT_EQ(t, static_cast<Tagged*>(both));
        EXPECT_EQ(t->tag, 7);
        EXPECT_EQ(o->GetComponent<Both>(), both);
        EXPECT_EQ(o->GetComponent<Fifth>(), fifth);
        EXPECT_EQ(o->GetComponent<Sixth>(), nullptr);
        EXPECT_EQ(o->GetComponent<Base>(), nullptr);
        EXPECT_EQ(o->GetComponent<Component>(), &o->transform()) << "the transform comes first";
    }
    EXPECT_EQ(other->GetComponent<Fifth>(), fifth);
}

TEST_F(ComponentLookup, TheIKHookCountsAnOverrideOrOneThatCannotBeSeen) {
    struct Case {
        const char* type;
        uint32_t hooks;
        bool hears;
    } cases[] = {
        {"no override", HooksOf<NoIK>(), false},
        {"public override", HooksOf<PublicIK>(), true},
        {"private override", HooksOf<PrivateIK>(), true},
        {"inherited override", HooksOf<InheritsIK>(), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ((c.hooks & HookAnimatorIK) != 0, c.hears) << c.type;
        EXPECT_NE(c.hooks & HookContacts, 0u) << c.type << ": the hooks are known";
    }
}

} // namespace
