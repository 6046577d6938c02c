// Trigger volumes and contacts: who hears enter, stay, exit and collision, when, in what order, and
// that callbacks may destroy or deactivate what they touch.
#include "PhysicsTestSupport.h"

#include "engine/scene/World.h"

#include <gmock/gmock.h>

using namespace engine;
using physics_test::Journal;
using physics_test::Note;
using physics_test::notes;
using physics_test::NotesOf;
using physics_test::PhysicsTest;

namespace {

/// Moves its object by `step` every physics step, before the simulation runs.
class Slider : public Component {
public:
    Vector3 step;
    void OnPhysicsStep() override { transform().Translate(step, Space::World); }
};

/// Destroys or deactivates what enters.
class Breaker : public Component {
public:
    bool deactivateOther = false;
    bool destroySelf = false;
    void OnTriggerEnter(Collider& other) override {
        if (destroySelf) Destroy(&sceneObject());
        if (deactivateOther)
            other.sceneObject().SetActive(false);
        else
            Destroy(&other.sceneObject());
    }
};

/// Overrides the contact hooks out of the engine's sight (private), and hears only enters and exits.
class HiddenListener : public Component {
    void OnTriggerEnter(Collider& o) override {
        notes.push_back({0, "Hidden", "enter", o.sceneObject().name()});
    }
    void OnTriggerExit(Collider& o) override {
        notes.push_back({0, "Hidden", "exit", o.sceneObject().name()});
    }
};

/// Hears the stays through a base class that overrides them.
class StayBase : public Component {
public:
    void OnTriggerStay(Collider& o) override {
        notes.push_back({0, "Derived", "stay", o.sceneObject().name()});
    }
};
class StayDerived : public StayBase {};

/// Enables the first disabled Journal on `target` when something enters.
class Waker : public Component {
public:
    SceneObject* target = nullptr;
    void OnTriggerEnter(Collider&) override {
        for (Journal* j : target->GetComponents<Journal>())
            if (!j->IsEnabled()) return j->SetEnabled(true);
    }
};

class PhysicsTriggers : public PhysicsTest {
protected:
    static std::vector<std::string> What(const std::string& who) { return physics_test::WhatOf(who); }
};

TEST_F(PhysicsTriggers, KinematicSphereThroughStaticBoxEntersOnceStaysEveryStepAndExitsOnce) {
    // Box spans x in [-1, 1]; sphere of radius 0.5 overlaps while |x| < 1.5. It moves 0.1 per step
    // from -2.95, so it overlaps from x = -1.45 to x = 1.45: 30 steps.
    auto* gate = Box("Gate", {0, 0, 0}, {2, 2, 2}, true);
    gate->AddComponent<Journal>();
    auto* ball = Ball("Ball", {-3.05f, 0, 0}, 0.5f, true);
    ball->AddComponent<Journal>();
    ball->AddComponent<Slider>()->step = {0.1f, 0, 0};
    Steps(60);
    auto heard = NotesOf("Gate");
    ASSERT_FALSE(heard.empty());
    int64_t first = heard.front().frame;
    std::vector<Note> expected;
    expected.push_back({first, "Gate", "enter", "Ball"});
    for (int i = 1; i < 30; ++i)
        expected.push_back({first + i, "Gate", "stay", "Ball"});
    expected.push_back({first + 30, "Gate", "exit", "Ball"});
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(first, 15) << "enters in the step that first sees x = -1.45";
    auto ballHeard = NotesOf("Ball");
    ASSERT_EQ(ballHeard.size(), expected.size());
    EXPECT_EQ(ballHeard.front().other, "Gate");
}

TEST_F(PhysicsTriggers, HooksReachOverridesHiddenOrInherited) {
    auto* gate = Box("Gate", {0, 0, 0}, {2, 2, 2}, true);
    gate->AddComponent<HiddenListener>();
    gate->AddComponent<StayDerived>();
    auto* ball = Ball("Ball", {-1.4f, 0, 0}, 0.5f, true);
    Steps(2);
    ball->transform().SetPosition({5, 0, 0});
    Steps(1);
    EXPECT_EQ(What("Hidden"), (std::vector<std::string>{"enter Ball", "exit Ball"}));
    EXPECT_EQ(What("Derived"), (std::vector<std::string>{"stay Ball"}));
}

TEST_F(PhysicsTriggers, MovePositionCarriesTheBodysShapesIntoTheStep) {
    // Zone: y in [-1, 1], z in [4, 6]. Keeper capsule: 2 high about its origin; hands sensor 1.5 above.
    auto* zone = Box("Zone", {0, 0, 5}, {2, 2, 2}, true);
    zone->AddComponent<Journal>();
    auto* keeper = Make("Keeper", {0, 0, 0});
    keeper->AddComponent<CapsuleCollider>();
    keeper->AddComponent<Rigidbody>()->isKinematic = true;
    auto* hands = Make("Hands", {0, 1.5f, 0});
    auto* sensor = hands->AddComponent<SphereCollider>();
    sensor->radius = 0.3f;
    sensor->isTrigger = true;
    hands->transform().SetParent(&keeper->transform());
    Steps(1);
    Body(keeper)->MovePosition({0, -2.7f, 5});
    Steps(1);
    // In the step of the move, the capsule and the hands' sensor are already where it went.
    EXPECT_THAT(What("Zone"), testing::ElementsAre("enter Hands"));
    EXPECT_EQ(hands->transform().position(), Vector3(0, -1.2f, 5));
    notes.clear();
    Body(keeper)->MovePosition({0, 0, 5});
    Steps(1);
    EXPECT_THAT(What("Zone"), testing::ElementsAre("exit Hands", "enter Keeper"));
}

TEST_F(PhysicsTriggers, StaticCollidersNeverTrigger) {
    auto* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    zone->AddComponent<Journal>();
    auto* post = Box("Post", {0, 0, 0}, {1, 1, 1});
    post->AddComponent<Journal>();
    auto* ring = Box("Ring", {1, 0, 0}, {1, 1, 1}, true);
    ring->AddComponent<Journal>();
    auto* sliding = Make("Sliding", {-5, 0, 0});
    sliding->AddComponent<SphereCollider>();
    sliding->AddComponent<Slider>()->step = {0.2f, 0, 0};
    sliding->AddComponent<Journal>();
    Steps(50);
    EXPECT_TRUE(notes.empty());
}

TEST_F(PhysicsTriggers, TwoTriggersMeetWhenOneHasABody) {
    // The steered ball is a kinematic trigger; the rings are static triggers.
    auto* ring = Box("Ring", {0, 0, 0}, {2, 2, 0.2f}, true);
    ring->AddComponent<Journal>();
    auto* ball = Ball("PlayerBall", {0, 0, -2}, 0.25f, true, true);
    ball->AddComponent<Slider>()->step = {0, 0, 0.25f};
    Steps(20);
    EXPECT_THAT(What("Ring"), testing::Contains("enter PlayerBall"));
    EXPECT_THAT(What("Ring"), testing::Contains("exit PlayerBall"));
}

TEST_F(PhysicsTriggers, OnlyEnabledComponentsOfActiveObjectsHear) {
    auto* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    zone->AddComponent<Journal>()->name = "on";
    zone->AddComponent<Journal>()->name = "off";
    zone->GetComponents<Journal>()[1]->SetEnabled(false);
    Ball("Ball", {0, 0, 0}, 0.5f, true);
    Steps(3);
    EXPECT_EQ(NotesOf("off").size(), 0u);
    EXPECT_EQ(NotesOf("on").size(), 3u);
}

TEST_F(PhysicsTriggers, ChildColliderEventsReachTheBodysObjectToo) {
    auto* zone = Box("Zone", {0, 0, 5}, {2, 2, 2}, true);
    zone->AddComponent<Journal>();
    auto* player = Make("Player", {0, 0, 0});
    player->AddComponent<Rigidbody>()->isKinematic = true;
    player->AddComponent<Journal>();
    auto* foot = Make("Foot", {0, 0, 0.5f});
    foot->AddComponent<SphereCollider>()->radius = 0.2f;
    foot->AddComponent<Journal>();
    foot->transform().SetParent(&player->transform());
    Steps(1);
    player->transform().SetPosition({0, 0, 4});
    Steps(1);
    EXPECT_THAT(What("Zone"), testing::ElementsAre("enter Foot"));
    EXPECT_THAT(What("Foot"), testing::ElementsAre("enter Zone"));
    EXPECT_THAT(What("Player"), testing::ElementsAre("enter Zone"));
}

TEST_F(PhysicsTriggers, StaysReachWhoeverListensWhenTheStayComes) {
    // Only the body's object listens: the foot and the zone are silent, the player hears its stays.
    Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    auto* player = Make("Player", {0, 0, 0});
    player->AddComponent<Rigidbody>()->isKinematic = true;
    player->AddComponent<Journal>();
    auto* foot = Make("Foot", {0, 0, 0.5f});
    foot->AddComponent<SphereCollider>()->radius = 0.2f;
    foot->transform().SetParent(&player->transform());
    // A listener nobody hears yet, woken by an enter earlier in the same step, hears that step's stay.
    auto* quiet = Box("Quiet", {10, 0, 0}, {4, 4, 4}, true);
    quiet->AddComponent<Journal>()->SetEnabled(false);
    auto* door = Box("Door", {13, 0, 0}, {1, 1, 1}, true);
    door->AddComponent<Waker>()->target = quiet;
    auto* ball = Ball("Ball", {10, 0, 0}, 0.5f, true);
    Steps(2);
    EXPECT_THAT(What("Player"), testing::ElementsAre("enter Zone", "stay Zone"));
    EXPECT_TRUE(What("Quiet").empty());
    ball->transform().SetPosition({12.2f, 0, 0});
    Steps(1);
    EXPECT_THAT(What("Quiet"), testing::ElementsAre("stay Ball"));
    // A listener added to a pair nobody heard so far hears its next stay.
    Steps(1);
    EXPECT_TRUE(What("Door").empty());
    door->AddComponent<Journal>();
    Steps(1);
    EXPECT_THAT(What("Door"), testing::ElementsAre("stay Ball"));
}

TEST_F(PhysicsTriggers, ALastingPairsStaysFollowTheColliderToItsNewBody) {
    Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    auto* player = Make("Player", {0, 0, 0});
    player->AddComponent<Rigidbody>()->isKinematic = true;
    player->AddComponent<Journal>();
    auto* mount = Make("Mount", {0, 0, 0});
    mount->transform().SetParent(&player->transform());
    mount->AddComponent<Journal>();
    auto* foot = Make("Foot", {0, 0, 0.5f});
    foot->AddComponent<SphereCollider>()->radius = 0.2f;
    foot->transform().SetParent(&mount->transform());
    Steps(2);
    mount->AddComponent<Rigidbody>()->isKinematic = true;
    Steps(1);
    EXPECT_THAT(What("Player"), testing::ElementsAre("enter Zone", "stay Zone"));
    EXPECT_THAT(What("Mount"), testing::ElementsAre("stay Zone"));
    // Moved back under the player alone, with no body added or gone, it is the player's again.
    foot->transform().SetParent(&player->transform());
    notes.clear();
    Steps(1);
    EXPECT_THAT(What("Player"), testing::ElementsAre("stay Zone"));
    EXPECT_TRUE(What("Mount").empty());
}

TEST_F(PhysicsTriggers, ToggledTriggerFlagTakesEffectOnTheNextStep) {
    auto* block = Box("Block", {0, 0, 0}, {2, 2, 2});
    block->AddComponent<Journal>();
    Ball("Ball", {0, 0, 0}, 0.5f, true);
    Steps(2);
    EXPECT_TRUE(notes.empty()) << "a kinematic body inside a solid static box is no contact";
    block->GetComponent<BoxCollider>()->isTrigger = true;
    Steps(2);
    EXPECT_THAT(What("Block"), testing::ElementsAre("enter Ball", "stay Ball"));
    notes.clear();
    block->GetComponent<BoxCollider>()->isTrigger = false;
    Steps(2);
    EXPECT_THAT(What("Block"), testing::ElementsAre("exit Ball"));
}

TEST_F(PhysicsTriggers, DisabledOrDeactivatedColliderEndsItsOverlapsWithAnExitNextStep) {
    auto* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    zone->AddComponent<Journal>();
    auto* ball = Ball("Ball", {0, 0, 0}, 0.5f, true);
    ball->AddComponent<Journal>();
    Steps(1);
    ball->GetComponent<SphereCollider>()->SetEnabled(false);
    Steps(2);
    // The ball's object is still active, so its journal hears the exit of its own collider too.
    EXPECT_THAT(What("Zone"), testing::ElementsAre("enter Ball", "exit Ball"));
    EXPECT_THAT(What("Ball"), testing::ElementsAre("enter Zone", "exit Zone"));
    notes.clear();
    ball->GetComponent<SphereCollider>()->SetEnabled(true);
    Steps(1);
    EXPECT_THAT(What("Zone"), testing::ElementsAre("enter Ball"));
    notes.clear();
    ball->SetActive(false);
    Steps(1);
    EXPECT_THAT(What("Zone"), testing::ElementsAre("exit Ball"));
    EXPECT_TRUE(What("Ball").empty()) << "an inactive object hears nothing";
}

TEST_F(PhysicsTriggers, DestroyedColliderLeavesWithoutAnExit) {
    auto* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    zone->AddComponent<Journal>();
    auto* ball = Ball("Ball", {0, 0, 0}, 0.5f, true);
    Steps(1);
    Destroy(ball);
    Steps(3);
    EXPECT_THAT(What("Zone"), testing::ElementsAre("enter Ball"));
}

TEST_F(PhysicsTriggers, DestroyingOrDeactivatingInsideACallbackIsSafe) {
    auto* pit = Box("Pit", {0, 0, 0}, {4, 4, 4}, true);
    pit->AddComponent<Breaker>();
    pit->AddComponent<Journal>();
    auto* a = Ball("A", {0, 0, 0}, 0.5f, true);
    a->AddComponent<Journal>();
    auto* b = Ball("B", {0.5f, 0, 0}, 0.5f, false);
    b->AddComponent<Journal>();
    Body(b)->useGravity = false;
    Ref<SceneObject> ra(a), rb(b);
    Steps(1);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
    // Both entered in one step; destroyed objects hear nothing once destroyed.
    EXPECT_THAT(What("Pit"), testing::ElementsAre("enter A", "enter B"));
    EXPECT_TRUE(What("A").empty());
    Steps(2);
    EXPECT_EQ(What("Pit").size(), 2u);

    auto* cage = Box("Cage", {10, 0, 0}, {4, 4, 4}, true);
    cage->AddComponent<Breaker>()->deactivateOther = true;
    auto* c = Ball("C", {10, 0, 0}, 0.5f, true);
    auto* d = Ball("D", {10, 0, 0}, 0.5f, true);
    d->AddComponent<Journal>();
    cage->AddComponent<Journal>();
    Steps(2);
    EXPECT_FALSE(c->IsActiveInHierarchy());
    EXPECT_FALSE(d->IsActiveInHierarchy());
    EXPECT_THAT(What("Cage"), testing::ElementsAre("enter C", "enter D", "exit C", "exit D"));

    // A trigger that destroys itself in its own callback.
    auto* mine = Box("Mine", {20, 0, 0}, {2, 2, 2}, true);
    mine->AddComponent<Breaker>()->destroySelf = true;
    Ball("E", {20, 0, 0}, 0.5f, true);
    Ball("F", {20, 0, 0}, 0.5f, true);
    Steps(3);
    EXPECT_EQ(World::Get().Find("Mine"), nullptr);
}

TEST_F(PhysicsTriggers, CallbacksFollowCreationOrder) {
    auto* zone = Box("Zone", {0, 0, 0}, {6, 6, 6}, true);
    zone->AddComponent<Journal>();
    Ball("Second", {9, 0, 0}, 0.5f, true);
    Ball("First", {-9, 0, 0}, 0.5f, true);
    Ball("Third", {0, 9, 0}, 0.5f, true);
    Steps(1);
    // Placed in a different order than created; the step sees all three at once.
    World::Get().Find("Third")->transform().SetPosition({0, 1, 0});
    World::Get().Find("First")->transform().SetPosition({-1, 0, 0});
    World::Get().Find("Second")->transform().SetPosition({1, 0, 0});
    Steps(1);
    EXPECT_THAT(What("Zone"), testing::ElementsAre("enter Second", "enter First", "enter Third"));
}

TEST_F(PhysicsTriggers, DynamicBodyHittingTheGroundReportsOneCollisionOnEachSide) {
    auto* ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto* groundJournal = ground->AddComponent<Journal>();
    auto* ball = Ball("Ball", {0, 1.25f, 0}, 0.25f, false);
    auto* ballJournal = ball->AddComponent<Journal>();
    Steps(100);
    EXPECT_THAT(What("Ball"), testing::ElementsAre("collision Ground"));
    EXPECT_THAT(What("Ground"), testing::ElementsAre("collision Ball"));
    // Dropped one unit: about 4.4 units per second down at the touch.
    EXPECT_NEAR(ballJournal->lastRelativeVelocity.y, -4.43f, 0.25f);
    EXPECT_NEAR(groundJournal->lastRelativeVelocity.y, 4.43f, 0.25f);
    EXPECT_GE(ballJournal->lastContactCount, 1);
    EXPECT_NEAR(ballJournal->lastNormal.y, 1.0f, 1e-3f) << "normals point toward the listener";
    EXPECT_NEAR(groundJournal->lastNormal.y, -1.0f, 1e-3f);
}

TEST_F(PhysicsTriggers, KinematicTouchingStaticIsNoCollision) {
    auto* wall = Box("Wall", {0, 0, 0}, {1, 4, 4});
    wall->AddComponent<Journal>();
    auto* mover = Ball("Mover", {-2, 0, 0}, 0.5f, true);
    mover->AddComponent<Slider>()->step = {0.1f, 0, 0};
    Steps(30);
    EXPECT_TRUE(notes.empty());
}

TEST_F(PhysicsTriggers, ScaledTriggerVolumeGrowsWithItsTransform) {
    auto* zone = Box("Zone", {0, 0, 0}, {1, 1, 1}, true);
    zone->transform().SetLocalScale({4, 1, 1});
    zone->AddComponent<Journal>();
    Ball("Ball", {1.8f, 0, 0}, 0.25f, true);
    Steps(1);
    EXPECT_THAT(What("Zone"), testing::ElementsAre("enter Ball"));
}

} // namespace
