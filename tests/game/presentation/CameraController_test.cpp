// The plain follow rig: the offset kept after every update, x pinned to 0, and the 45-degree turn.
#include "game/presentation/CameraController.h"

#include "engine/core/Quaternion.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace Vantoro;

namespace {

/// Moves its object by a fixed velocity every frame.
struct Mover : Component {
    // In world units per second.
    Vector3 velocity;
    void OnUpdate() override { transform().Translate(velocity * Time::deltaTime(), Space::World); }
};

class Rig : public testing_support::EngineTest {
protected:
    CameraController* rig = nullptr;
    Transform* focus = nullptr;

    // Puts the focus at (2, 0, 1) and the rig at (2.5, 4, -5), so the offset is (0.5, 4, -6). The
    // focus already moves during the single frame run here, so the exact offset check also shows
    // that it is measured before that move.
    void Make(bool lockX) {
        SceneObject* f = SceneObject::Create("Focus");
        f->transform().SetPosition({2, 0, 1});
        f->AddComponent<Mover>()->velocity = {3, 1, 6};
        focus = &f->transform();
        SceneObject* r = SceneObject::Create("Rig");
        r->transform().SetPosition({2.5f, 4, -5});
        rig = r->AddComponent<CameraController>();
        rig->cameraFocus = focus;
        rig->lockCameraX = lockX;
        RunFrames(1);
    }
    float Yaw() const { return rig->transform().rotation().EulerAngles().y; }
};

TEST_F(Rig, KeepsTheStartOffsetAfterTheFocusMovesAndPinsXWhenLocked) {
    for (bool lock : {false, true}) {
        SCOPED_TRACE(lock);
        // Each pass starts in a new context, and Make then replaces both pointers.
        NewContext();
        Make(lock);
        EXPECT_EQ(rig->cameraOffset, Vector3(0.5f, 4, -6));
        RunFrames(20);
        Vector3 f = focus->position();
        Vector3 p = rig->transform().position();
        // After 21 frames the focus is at about x = 2 + 3 * 21 / 60 = 3.05, so a locked rig at 0
        // cannot be mistaken for one that follows.
        EXPECT_NEAR(p.x, lock ? 0.0f : f.x + 0.5f, 1e-5f);
        EXPECT_NEAR(p.y, f.y + 4, 1e-5f);
        EXPECT_NEAR(p.z, f.z - 6, 1e-5f);
    }
}

TEST_F(Rig, ATurnIsTwentyFiveStepsAndFortyFiveDegreesAgainstTheDirection) {
    for (int direction : {1, -1}) {
        SCOPED_TRACE(direction);
        NewContext();
        Make(false);
        rig->direction = direction;
        rig->RotateCamera();
        EXPECT_FALSE(rig->canRotate);
        int steps = 0;
        // The rig starts unrotated, so the first step already counts as a change.
        Quaternion last = Quaternion::identity();
        // The limit of 60 frames makes a turn that never finishes fail instead of hanging the
        // test.
        for (int frame = 0; frame < 60 && !rig->canRotate; ++frame) {
            Quaternion now = rig->transform().rotation();
            if (!(now == last)) {
                ++steps;
                // 25 steps of 1.8 degrees make the 45.
                EXPECT_NEAR(Quaternion::Angle(last, now), 1.8f, 5e-3f);
            }
            last = now;
            rig->RotateCamera(); // ignored while turning
            RunFrames(1);
        }
        EXPECT_EQ(steps, 25);
        EXPECT_TRUE(rig->canRotate);
        EXPECT_EQ(rig->direction, 0);
        // Comparing rotations by the angle between them avoids caring whether the yaw reads as -45
        // or 315.
        EXPECT_NEAR(
            Quaternion::Angle(rig->transform().rotation(), Quaternion::Euler(0, -45.0f * direction, 0)), 0.0f,
            1e-2f);
        RunFrames(5);
        EXPECT_NEAR(
            Quaternion::Angle(rig->transform().rotation(), Quaternion::Euler(0, -45.0f * direction, 0)), 0.0f,
            1e-2f)
            << "the turn ends there";
    }
}

TEST_F(Rig, NoDirectionNoTurn) {
    Make(false);
    // The direction is left at its default, so the request must not even take canRotate away.
    rig->RotateCamera();
    EXPECT_TRUE(rig->canRotate);
    RunFrames(30);
    EXPECT_EQ(rig->transform().rotation(), Quaternion::identity());
}

} // namespace
