// The level checker's closest call: the ground gap between the footballer in play and what would end
// his run, measured between collider boxes.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/devtools/CloseCalls.h"
#include "game/player/PlayerMovement.h"
#include "support/EngineTest.h"

#include <cmath>

using namespace engine;
using Vantoro::CloseCalls;

namespace {

TEST(CloseCallsGap, IsTheGroundDistanceBetweenTwoBoxes) {
    struct Case {
        float b[4]; // min x, max x, min z, max z of the second box; the first spans -1..1 both ways
        float gap;
    } cases[] = {
        {{2, 3, -1, 1}, 1},         // beside, along x
        {{-0.5f, 0.5f, -4, -3}, 2}, // behind, along z
        {{4, 5, 5, 6}, 5},          // off a corner: 3 and 4 apart
        {{0.5f, 3, 0.5f, 3}, 0},    // footprints overlap
        {{1, 2, -1, 1}, 0},         // touching
    };
    for (const auto& c : cases)
        EXPECT_NEAR(CloseCalls::GroundGap(-1, 1, -1, 1, c.b[0], c.b[1], c.b[2], c.b[3]), c.gap, 1e-5f)
            << c.b[0] << " " << c.b[2];
}

class CloseCallsRun : public testing_support::EngineTest {
protected:
    static SceneObject* Solid(const char* tag, Vector3 at, Vector3 size, bool trigger = false) {
        auto* o = SceneObject::Create(tag);
        o->SetTag(tag);
        o->transform().SetPosition(at);
        auto* box = o->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return o;
    }
};

TEST_F(CloseCallsRun, KeepsTheSmallestGapToAnObstacleAndIgnoresItsTriggers) {
    auto* player = SceneObject::Create("Footballer");
    player->SetTag("Player");
    player->AddComponent<CapsuleCollider>()->radius = 0.3f;
    player->AddComponent<Vantoro::PlayerMovement>();
    Solid("Obstacle", {2.0f, 0.5f, 0}, {1, 1, 1});             // 2 - 0.5 - 0.3 = 1.2 away
    Solid("Obstacle", {0.9f, 0.5f, 0}, {0.2f, 1, 0.2f}, true); // a sensor only, never a call
    RunFrames(1);
    CloseCalls calls;
    calls.Measure();
    EXPECT_NEAR(calls.closest(), 1.2f, 1e-3f);
    EXPECT_EQ(calls.closestKind(), CloseCalls::Kind::Obstacle);
    // He runs past it at 0.4 m, then away again: the record keeps the closest.
    player->transform().SetPosition({0.8f, 0, 0});
    RunFrames(1);
    calls.Measure();
    player->transform().SetPosition({-5, 0, 0});
    RunFrames(1);
    calls.Measure();
    EXPECT_NEAR(calls.closest(), 0.4f, 1e-3f);
}

TEST_F(CloseCallsRun, MeasuresNothingWithoutAFootballerInPlay) {
    Solid("Obstacle", {1, 0.5f, 0}, {1, 1, 1});
    RunFrames(1);
    CloseCalls calls;
    calls.Measure();
    EXPECT_LT(calls.closest(), 0);
    EXPECT_STREQ(CloseCalls::Name(calls.closestKind()), "none");
}

} // namespace
