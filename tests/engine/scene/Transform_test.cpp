// Hierarchy poses: world/local conversions, re-parenting that keeps the world pose, look-at,
// rotate and translate in own or world axes.
#include "engine/scene/Transform.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class Transforms : public testing_support::EngineTest {};

TEST_F(Transforms, ChildFollowsParentAndConvertsPoints) {
    auto* parent = SceneObject::Create("P");
    auto* child = SceneObject::Create("C");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    child->transform().SetParent(&parent->transform(), false);
    child->transform().SetLocalPosition({0, 0, 1});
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
    b->transform().SetParent(&a->transform());
    EXPECT_TRUE(b->transform().position() == Vector3(5, 5, 5));
    b->transform().SetParent(nullptr);
    EXPECT_TRUE(b->transform().position() == Vector3(5, 5, 5));
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 2);
    b->transform().SetParent(&a->transform(), false);
    EXPECT_TRUE(b->transform().localPosition() == Vector3(5, 5, 5));
    a->transform().SetParent(&b->transform()); // a cycle is refused
    EXPECT_EQ(a->transform().parent(), nullptr);
}

TEST_F(Transforms, RotateTranslateAndLookAt) {
    auto* o = SceneObject::Create("O");
    Transform& t = o->transform();
    t.Rotate({0, 90, 0});
    t.Translate({0, 0, 1}); // own axes: forward is now +x
    EXPECT_TRUE(t.position() == Vector3(1, 0, 0));
    t.Translate({0, 0, 1}, Space::World);
    EXPECT_TRUE(t.position() == Vector3(1, 0, 1));
    t.SetEulerAngles({0, -40, 0});
    EXPECT_NEAR(t.eulerAngles().y, 320.0f, 1e-3f);
    t.SetPosition({0, 0, 0});
    t.LookAt(Vector3(0, 0, -5));
    EXPECT_TRUE(t.forward() == Vector3::back());
    t.SetRotation(Quaternion::identity());
    t.Rotate({1, 0, 0}, 90, Space::World);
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
    EXPECT_TRUE(c->IsActiveSelf());
    EXPECT_EQ(World::Get().FindWithTag("Player"), nullptr);
    p->SetActive(true);
    EXPECT_EQ(World::Get().FindObjectsWithTag("Player").size(), 1u);
}

} // namespace
