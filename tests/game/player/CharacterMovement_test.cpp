// The keeper's ground mover: one physics step toward the target at its speed, flat, honouring the
// body's frozen axes; the smoothed turn ignores tiny directions.
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/CharacterMovement.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class Mover : public testing_support::EngineTest {
protected:
    CharacterMovement* mover = nullptr;
    Rigidbody* body = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        auto* o = SceneObject::Create("Keeper");
        body = o->AddComponent<Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        o->AddComponent<CapsuleCollider>();
        mover = o->AddComponent<CharacterMovement>();
        RunSeconds(6); // past the first seconds, when the speed still ramps up
    }
    Vector3 At() const { return mover->transform().position(); }
    /// One physics step of 0.02 s.
    void Step() { RunFrames(1, 0.02); }
};

TEST_F(Mover, OneStepMovesAlongTheGroundTowardTheTargetWhateverItsHeight) {
    EXPECT_EQ(mover->CapsuleCollider(), mover->GetComponent<CapsuleCollider>());
    EXPECT_EQ(mover->RigidBody(), body);
    for (float height : {0.0f, 7.0f, -3.0f}) {
        SCOPED_TRACE(height);
        mover->transform().SetPosition({0, 0, 0});
        RunFrames(1, 0.02);
        mover->SetMoveTarget({0, height, 10});
        mover->Moving = true;
        Step();
        mover->Moving = false;
        EXPECT_NEAR(At().z, 0.1f, 1e-4f);
        EXPECT_NEAR(At().y, 0.0f, 1e-5f);
        EXPECT_EQ(mover->CurrentSpeed, 5.0f);
    }
}

TEST_F(Mover, ItKeepsGoingPastTheTargetAndStandsWithoutADirectionOrWhenStopped) {
    mover->SetMoveTarget({0, 0, 0.05f});
    mover->Moving = true;
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_NEAR(At().z, 0.5f, 1e-3f) << "the direction was fixed when the target was set";
    mover->SetMoveTarget(At() + Vector3(0, 4, 0)); // straight above: no direction on the ground
    Step();
    EXPECT_NEAR(At().z, 0.5f, 1e-3f);
    mover->SetMoveTarget({0, 0, 10});
    mover->Moving = false;
    Step();
    EXPECT_NEAR(At().z, 0.5f, 1e-3f);
}

TEST_F(Mover, AFrozenAxisOfTheBodyIsKept) {
    body->constraints = RigidbodyConstraints::FreezePositionZ;
    mover->SetMoveTarget({3, 0, 3}); // diagonal: only the sideways part remains
    mover->Moving = true;
    Step();
    EXPECT_NEAR(At().x, 0.1f * 0.70711f, 1e-4f);
    EXPECT_EQ(At().z, 0.0f);
}

TEST_F(Mover, TheTurnIgnoresATinyDirectionAndEasesTowardARealOne) {
    const Quaternion start = mover->transform().rotation();
    RunFrames(1, 0.02);
    mover->Rotate({0.005f, 0, 0});
    Step();
    EXPECT_EQ(mover->transform().rotation(), start);
    mover->Rotate({1, 0, 0});
    Step();
    const float yaw = mover->transform().eulerAngles().y;
    EXPECT_GT(yaw, 1.0f);
    EXPECT_LT(yaw, 90.0f * 3 * 0.02f + 1) << "a fraction rotationSpeed x frame time of the way";
}

} // namespace
