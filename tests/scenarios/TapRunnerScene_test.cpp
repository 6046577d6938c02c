// The "Tap Runner" scene: it loads clean, the runner sets off down his lane and turns on a tap in
// the lower part of the screen, straightening when the finger lifts.
#include "engine/input/Input.h"
#include "game/player/Player.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace Vantoro;

namespace {

class TapRunnerScene : public testing_support::EngineTest {};

TEST_F(TapRunnerScene, TheRunnerSetsOffAndTurnsOnATap) {
    Screen::SetSize(1080, 1920);
    ASSERT_TRUE(SceneManager::LoadFirstScene("Tap Runner"));
    RunFrames(60);
    auto* runner = FindObjectOfType<Player>();
    ASSERT_TRUE(runner);
    EXPECT_GT(runner->transform().position().z, 4.0f);
    EXPECT_EQ(rec.CountLogs(LogLevel::Error), 0);

    Input::BeginFrame();
    Input::PointerDown(900, 200); // right half, low
    Engine::Frame(1.0 / 60.0);
    RunFrames(40);
    EXPECT_EQ(runner->MovingDirection(), Player::Direction::right);
    EXPECT_GT(runner->transform().position().x, 0.5f);
    Input::BeginFrame();
    Input::PointerUp(900, 200);
    Engine::Frame(1.0 / 60.0);
    RunFrames(40);
    EXPECT_EQ(runner->MovingDirection(), Player::Direction::straight);
    EXPECT_LT(runner->transform().position().x, 2.5f) << "turned back at the lane's edge";
}

} // namespace
