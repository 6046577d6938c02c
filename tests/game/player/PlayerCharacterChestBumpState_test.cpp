// Leaving the catch animation straightens the footballer and the ball he now holds.
#include "engine/animation/Animator.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneLoader.h"
#include "game/player/support/TestFootballers.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace Vantoro;
using namespace test_footballers;

namespace {

// The fixture adds nothing of its own: the engine set-up and TempDir come from EngineTest, and the
// test builds its match, footballer and ball itself.
class ChestBump : public testing_support::EngineTest {};

TEST_F(ChestBump, LeavingTheStateFacesTheFootballerDownThePitchAndStraightensTheBall) {
    Paths::SetPersistentDataPath(TempDir());
    MakeMatch();
    TestBall ball = MakeBall({0, 0, 0});
    auto* footballer = SceneObject::Create("Footballer");
    footballer->transform().SetPosition({3, 0, 20});
    footballer->transform().SetEulerAngles({0, 180, 0});
    auto t = Assets::Load<Template>("templates/Footballer Model.template.json");
    ASSERT_TRUE(t);
    Animator* animator = Instantiate(*t, &footballer->transform())->GetComponent<Animator>();
    ball.ball->transform().SetParent(&footballer->transform(), false);
    ball.ball->transform().SetLocalEulerAngles({30, 40, 50});

    animator->SetTrigger("Chest Bump");
    RunSeconds(0.5);
    ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Chest Bump"));
    // Half a second in, the state is still playing and the yaw is still 180, so the later reset is
    // tied to leaving the state and not to entering it.
    EXPECT_NEAR(footballer->transform().eulerAngles().y, 180.0f, 1e-3f) << "nothing happens on the way in";
    RunSeconds(1.0);
    ASSERT_FALSE(animator->GetCurrentAnimatorStateInfo(0).IsName("Chest Bump"));
    // The angle between two rotations is a single number near 0, where a Euler angle could read
    // 359.999 for the same pose and fail.
    EXPECT_LT(Quaternion::Angle(footballer->transform().rotation(), Quaternion::identity()), 1e-3f);
    EXPECT_LT(Quaternion::Angle(ball.ball->transform().localRotation(), Quaternion::identity()), 1e-3f);
    EXPECT_EQ(footballer->transform().position(), Vector3(3, 0, 20));
}

} // namespace
