// The transform jitter routine: around where the object stands, for its duration, then back exactly.
#include "game/presentation/BasicCameraShake.h"

#include "engine/scene/Transform.h"
#include "support/EngineTest.h"

#include <cmath>

using namespace engine;
using namespace Vantoro;

namespace {

// Runs the shake routine on a parented object and samples its local position frame by frame,
// checking the size of the jitter, its length and the exact return to the start.
class Jitter : public testing_support::EngineTest {};

TEST_F(Jitter, JittersXAndYAroundTheStartForItsDurationThenPutsTheObjectBack) {
    SceneObject* holder = SceneObject::Create("Holder");
    holder->transform().SetPosition({10, 0, 0});
    SceneObject* o = SceneObject::Create("Camera");
    // The holder stands at x = 10, so local and world positions differ by ten. A routine that
    // mixed them up would break the 0.5 bound.
    o->transform().SetParent(&holder->transform(), false);
    const Vector3 start{2, 3, 4};
    o->transform().SetLocalPosition(start);
    auto* shake = o->AddComponent<BasicCameraShake>();
    RunFrames(1);

    engine::Routine routine = shake->ShakeCamera(0.2f, 0.5f);
    EXPECT_EQ(o->transform().localPosition(), start) << "handing the routine back starts nothing";
    shake->StartRoutine(std::move(routine));
    int jitterFrames = 0;
    // At 60 frames a second 0.2 seconds is 12 frames. The limits of 11 and 13 leave room for
    // rounding, and the remaining frames show the object at rest.
    for (int frame = 0; frame < 30; ++frame) {
        Vector3 p = o->transform().localPosition();
        if (p.x != start.x || p.y != start.y) {
            ++jitterFrames;
            EXPECT_LE(std::fabs(p.x - start.x), 0.5f);
            EXPECT_LE(std::fabs(p.y - start.y), 0.5f);
            EXPECT_EQ(p.z, start.z);
        }
        RunFrames(1);
    }
    EXPECT_GE(jitterFrames, 11);
    EXPECT_LE(jitterFrames, 13);
    EXPECT_EQ(o->transform().localPosition().x, start.x);
    EXPECT_EQ(o->transform().localPosition().y, start.y);
    EXPECT_EQ(o->transform().localPosition().z, start.z);
}

} // namespace
