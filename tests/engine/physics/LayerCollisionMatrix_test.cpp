// The layer collision matrix: what the collisions file says, and what an ignored pair of layers still
// does in the world (solid contacts) and no longer does (trigger pairs).
#include "PhysicsTestSupport.h"
#include "engine/core/Layers.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PhysicsWorld.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace physics_test;

namespace {

class LayerMatrix : public PhysicsTest {
protected:
    static std::vector<std::string> What(const std::string& who) { return physics_test::WhatOf(who); }
    static const LayerCollisionMatrix& Matrix() { return PhysicsWorld::Get().layerMatrix(); }
};

TEST_F(LayerMatrix, TheFileNamesLayerPairsAndABadEntryIsLoggedAndSkipped) {
    const int player = Layers::NameToLayer("Player"), scanner = Layers::NameToLayer("Scanner");
    const int ground = Layers::NameToLayer("Ground");
    struct Case {
        const char* text;
        bool parsed;
        bool playerScannerMeet, groundGroundMeet;
        int errors;
    } cases[] = {
        {R"({"triggersIgnored": [{"layers": ["Player", "Scanner"]}, {"layers": ["Ground", "Ground"]}]})",
         true, false, false, 0},
        {R"({"triggersIgnored": [{"layers": ["Player", "Nowhere"]}, {"layers": ["Scanner", "Player"]}]})",
         true, false, true, 1},
        {R"({"triggersIgnored": [{"layers": ["Player"]}, ["Ground", "Ground"], {"layers": [1, 2]}]})", true,
         true, true, 3},
        {R"({"$comment": "every pair meets"})", true, true, true, 0},
        {R"({"triggersIgnored": {"layers": ["Player", "Scanner"]}})", false, true, true, 1},
        {R"([1, 2)", false, true, true, 1},
    };
    for (const Case& c : cases) {
        rec.logs.clear();
        LayerCollisionMatrix m;
        m.SetTriggersMeet(player, ground, false); // what was there before goes
        EXPECT_EQ(m.Parse(c.text, "collisions.json"), c.parsed) << c.text;
        EXPECT_EQ(m.TriggersMeet(player, scanner), c.playerScannerMeet) << c.text;
        EXPECT_EQ(m.TriggersMeet(scanner, player), c.playerScannerMeet) << c.text << " (either way round)";
        EXPECT_EQ(m.TriggersMeet(ground, ground), c.groundGroundMeet) << c.text;
        EXPECT_TRUE(m.TriggersMeet(player, ground)) << c.text;
        EXPECT_EQ(rec.CountLogs(LogLevel::Error), c.errors) << c.text;
        if (c.errors > 0) {
            EXPECT_TRUE(rec.Logged("collisions.json")) << c.text;
        }
    }
}

TEST_F(LayerMatrix, IgnoredLayersTriggerNothingButStillCollide) {
    const int a = Layers::NameToLayer("Ragdoll"), b = Layers::NameToLayer("Scanner");
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    LayerCollisionMatrix apart;
    apart.SetTriggersMeet(a, b, false);
    PhysicsWorld::Get().SetLayerMatrix(apart);
    // A sensor on the ignored layer, one on a layer that meets, and a solid floor on the ignored layer.
    auto* ignored = Box("Ignored", {0, 0, 0}, {4, 4, 4}, true);
    ignored->SetLayer(b);
    ignored->AddComponent<Journal>();
    auto* heard = Box("Heard", {0, 0, 0}, {4, 4, 4}, true);
    heard->SetLayer(Layers::NameToLayer("Default"));
    heard->AddComponent<Journal>();
    auto* floor = Box("Floor", {0, -3, 0}, {20, 1, 20});
    floor->SetLayer(b);
    floor->AddComponent<Journal>();
    auto* limb = Ball("Limb", {0, 0, 0}, 0.5f, false);
    limb->SetLayer(a);
    limb->AddComponent<Journal>();
    Steps(3);
    EXPECT_TRUE(What("Ignored").empty());
    EXPECT_THAT(What("Heard"), testing::ElementsAre("enter Limb", "stay Limb", "stay Limb"));
    EXPECT_THAT(What("Limb"), testing::ElementsAre("enter Heard", "stay Heard", "stay Heard"));
    // The falling body lands on the floor of the ignored layer all the same.
    Steps(60);
    EXPECT_THAT(What("Floor"), testing::Contains("collision Limb"));
    EXPECT_GT(limb->transform().position().y, -3.0f);

    // Meeting again, the pair starts as any other would; so it does when the limb changes layer.
    notes.clear();
    limb->transform().SetPosition({0, 0, 0});
    Body(limb)->isKinematic = true;
    Steps(1);
    EXPECT_TRUE(What("Ignored").empty());
    PhysicsWorld::Get().SetLayerMatrix(LayerCollisionMatrix());
    Steps(1);
    EXPECT_THAT(What("Ignored"), testing::ElementsAre("enter Limb"));
    PhysicsWorld::Get().SetLayerMatrix(apart);
    Steps(1);
    EXPECT_THAT(What("Ignored"), testing::ElementsAre("enter Limb", "exit Limb"));
    limb->SetLayer(Layers::NameToLayer("Default"));
    Steps(1);
    EXPECT_THAT(What("Ignored"), testing::ElementsAre("enter Limb", "exit Limb", "enter Limb"));
}

TEST_F(LayerMatrix, TheProjectKeepsTheLimbsApartFromWhatCannotHearThem) {
    rec.logs.clear();
    const LayerCollisionMatrix& m = Matrix();
    EXPECT_EQ(rec.CountLogs(LogLevel::Error), 0);
    const int ragdoll = Layers::NameToLayer("Ragdoll");
    ASSERT_GE(ragdoll, 0);
    for (const char* other : {"Ragdoll", "Player", "Scanner", "Ground", "Enemy", "Default", "Ball"})
        EXPECT_FALSE(m.TriggersMeet(ragdoll, Layers::NameToLayer(other))) << other;
    // The sandbox's forced-shoot area hears every exit, whatever the tag.
    EXPECT_TRUE(m.TriggersMeet(ragdoll, Layers::IgnoreRaycast));
    EXPECT_TRUE(m.TriggersMeet(Layers::NameToLayer("Player"), Layers::NameToLayer("Scanner")));
    // The pitch meets no sensor or character; the ball's bounce sensor (Ignore Raycast) still hears it.
    const int ground = Layers::NameToLayer("Ground");
    for (const char* other : {"Scanner", "Player", "Enemy"})
        EXPECT_FALSE(m.TriggersMeet(ground, Layers::NameToLayer(other))) << other;
    EXPECT_TRUE(m.TriggersMeet(ground, Layers::IgnoreRaycast));
    const int scanner = Layers::NameToLayer("Scanner");
    EXPECT_FALSE(m.TriggersMeet(scanner, scanner));
    EXPECT_TRUE(m.TriggersMeet(scanner, Layers::NameToLayer("Enemy")))
        << "a defender's body hits a footballer's sensor";
    // Obstacles are heard by the footballer's hit sensor.
    EXPECT_TRUE(m.TriggersMeet(Layers::NameToLayer("Obstacle"), Layers::NameToLayer("Player")));
}

} // namespace
