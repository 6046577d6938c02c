// The developer probe notes each frame whether W went down, and nothing else.
#include "game/presentation/ShakeTest.h"

#include "engine/input/Input.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace Vantoro;

namespace {

class ShakeProbe : public testing_support::EngineTest {};

TEST_F(ShakeProbe, NotesTheFrameWKeyWentDown) {
    auto* t = SceneObject::Create("Probe")->AddComponent<ShakeTest>();
    RunFrames(1);
    EXPECT_FALSE(t->WKeyWentDown());
    // Fed the way a runner does: the frame's input, then the frame.
    Input::BeginFrame();
    Input::KeyDown(KeyCode::W);
    Engine::Frame(1.0 / 60.0);
    EXPECT_TRUE(t->WKeyWentDown());
    RunFrames(1); // still held, no longer down
    EXPECT_FALSE(t->WKeyWentDown());
}

} // namespace
