// The tap-steering pair: the input manager's taps and flicks at the screen's thresholds, and the
// runner's three headings on taps and arrow keys, its dropped requests and its lane.
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/player/InputManager.h"
#include "game/player/Player.h"
#include "support/EngineTest.h"

#include <string>
#include <vector>

using namespace engine;
using namespace Vantoro;
using Dir = Player::Direction;

namespace {

class TapRunner : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(1080, 1920); // lower third: y <= 640; middle column x = 540; W div 3 = 360
    }
    void Frame(const std::function<void()>& feed = {}) {
        Input::BeginFrame();
        if (feed) feed();
        Engine::Frame(1.0 / 60.0);
    }
    void Press(float x, float y) {
        Frame([=] { Input::PointerDown(x, y); });
    }
    void Release(float x, float y) {
        Frame([=] { Input::PointerUp(x, y); });
    }
    void Key(KeyCode key) {
        Frame([=] { Input::KeyDown(key); });
        Frame([=] { Input::KeyUp(key); });
    }
    void Hold(int frames) {
        for (int i = 0; i < frames; ++i)
            Frame();
    }
};

TEST_F(TapRunner, TapsAndFlicksAreToldApartAtTheThresholds) {
    auto* input = SceneObject::Create("Input")->AddComponent<InputManager>();
    std::vector<std::string> heard;
    input->RightPressed.AddListener(this, std::function<void(Vector3)>([&](Vector3 p) {
                                        heard.push_back("right " + std::to_string(int(p.x)));
                                    }));
    input->LeftPressed.AddListener(this, std::function<void(Vector3)>([&](Vector3 p) {
                                       heard.push_back("left " + std::to_string(int(p.x)));
                                   }));
    input->Flicked.AddListener(this, std::function<void(Vector3, Vector3)>([&](Vector3 a, Vector3 b) {
                                   heard.push_back("flick " + std::to_string(int(a.y)) + ">" +
                                                   std::to_string(int(b.y)));
                               }));
    struct Case {
        const char* what;
        Vector3 press, release;
        std::vector<std::string> expected;
    } cases[] = {
        {"tap in the left half of the lower third", {300, 300, 0}, {300, 300, 0}, {"right 300"}},
        {"tap in the right half", {800, 640, 0}, {800, 640, 0}, {"left 800"}},
        {"tap on the middle column", {540, 100, 0}, {540, 100, 0}, {}},
        {"drag up from the lower third", {300, 300, 0}, {300, 900, 0}, {"right 300"}},
        {"100 pixels up is not enough", {500, 1000, 0}, {500, 1100, 0}, {}},
        {"101 pixels up is a flick", {500, 1000, 0}, {500, 1101, 0}, {"flick 1000>1101"}},
        {"a downward swipe above", {500, 1400, 0}, {500, 1000, 0}, {}},
        {"just above the lower third", {200, 641, 0}, {200, 900, 0}, {"flick 641>900"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        heard.clear();
        Press(c.press.x, c.press.y);
        Frame([&] { Input::PointerMove(c.release.x, c.release.y); });
        Release(c.release.x, c.release.y);
        EXPECT_EQ(heard, c.expected);
    }
}

class Runner : public TapRunner {
protected:
    Player* runner = nullptr;
    void SetUp() override {
        TapRunner::SetUp();
        runner = SceneObject::Create("Runner")->AddComponent<Player>();
        Frame();
    }
    float Yaw() const {
        float y = runner->transform().eulerAngles().y;
        return y > 180 ? y - 360 : y;
    }
};

TEST_F(Runner, AQuickTapKeepsTheNewHeadingAndAHoldTurnsBack) {
    runner->halfWidth = 100;
    Press(100, 100);   // left half, low: turn left
    Release(100, 100); // asked while the turn plays: dropped
    Hold(40);
    EXPECT_EQ(runner->MovingDirection(), Dir::left);
    EXPECT_NEAR(Yaw(), -30.0f, 0.01f);

    Press(900, 100); // back to straight, held past the turn
    Hold(60);
    EXPECT_EQ(runner->MovingDirection(), Dir::straight);
    Release(900, 100); // straight already: nothing to undo
    EXPECT_EQ(runner->MovingDirection(), Dir::straight);
    Press(900, 100);
    Hold(60);
    EXPECT_EQ(runner->MovingDirection(), Dir::right);
    EXPECT_NEAR(Yaw(), 30.0f, 0.01f);
    Release(900, 100);
    Hold(60);
    EXPECT_EQ(runner->MovingDirection(), Dir::straight);
    EXPECT_NEAR(Yaw(), 0.0f, 0.01f);
}

TEST_F(Runner, ArrowKeysTurnNeverPastOneStepFromStraight) {
    runner->halfWidth = 100; // no lane correction in the way
    Key(KeyCode::LeftArrow);
    Hold(60);
    Key(KeyCode::LeftArrow); // already left: ignored
    Hold(60);
    EXPECT_EQ(runner->MovingDirection(), Dir::left);
    EXPECT_NEAR(Yaw(), -30.0f, 0.01f);
    Key(KeyCode::RightArrow);
    Hold(60);
    EXPECT_EQ(runner->MovingDirection(), Dir::straight);
    EXPECT_NEAR(Yaw(), 0.0f, 0.01f);
    // A request while a turn plays is dropped, not queued.
    Key(KeyCode::RightArrow);
    Key(KeyCode::LeftArrow);
    Hold(30);
    EXPECT_EQ(runner->MovingDirection(), Dir::right);
}

TEST_F(Runner, APressAboveAThirdOfTheWidthSkipsTheWholeFrame) {
    Hold(2);
    const float z = runner->transform().position().z;
    Press(100, 361); // y above 1080 div 3 (though in the lower third of the height)
    EXPECT_FLOAT_EQ(runner->transform().position().z, z) << "no forward move in that frame";
    EXPECT_EQ(runner->MovingDirection(), Dir::straight);
    Frame();
    EXPECT_GT(runner->transform().position().z, z);
    Release(100, 361);
    Press(100, 360); // on the band: a turn
    EXPECT_EQ(runner->MovingDirection(), Dir::left);
}

TEST_F(Runner, TheLaneTurnsTheRunnerBackAndRefusesTurnsTowardItsEdge) {
    runner->transform().SetPosition({2.5f, 0, 0});
    Key(KeyCode::RightArrow); // at the edge: refused
    EXPECT_EQ(runner->MovingDirection(), Dir::straight);
    runner->transform().SetPosition({1.5f, 0, 0});
    Key(KeyCode::RightArrow);
    ASSERT_EQ(runner->MovingDirection(), Dir::right);
    Hold(60); // runs out past the edge and turns back
    EXPECT_GT(runner->transform().position().x, 2.0f);
    EXPECT_EQ(runner->MovingDirection(), Dir::straight);
    Hold(60);
    EXPECT_NEAR(Yaw(), 0.0f, 0.01f);
    // Forward at the speed, along the heading.
    const Vector3 p = runner->transform().position();
    Hold(60);
    EXPECT_NEAR(runner->transform().position().z - p.z, 5.0f, 0.1f);
}

TEST_F(Runner, ATurnTimeOffTheStepsStillEnds) {
    runner->timeToRotate = 0.015f; // no whole number of 0.01 s steps
    Key(KeyCode::LeftArrow);
    Hold(10);
    EXPECT_TRUE(runner->CanRotate()) << "the runner is not locked for good";
    EXPECT_TRUE(rec.Logged("whole number"));
}

} // namespace
