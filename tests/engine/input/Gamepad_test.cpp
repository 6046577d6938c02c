// Gamepad devices: stick processing, scripted events, and real SDL controllers (an SDL virtual
// joystick stands in for the hardware) with hot-plug, polling and rumble.
#include "engine/input/Gamepad.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputScript.h"
#include "engine/services/Vibration.h"
#include "support/EngineTest.h"

#include <SDL.h>
#include <gmock/gmock.h>

using namespace engine;
using testing::HasSubstr;

namespace {

// Tests gamepad input at three levels: stick values set by hand on the virtual pad, scripted
// events that the parser must refuse, and an SDL virtual joystick read the way a real controller
// is. The SDL tests change the joystick, pump events into Gamepad and run a frame before they
// check values and actions. Rumble goes the other way, from Vibration down to a callback that
// records it in globals.
struct StickCase {
    Vector2 raw, expected;
};

class GamepadDeadZone : public testing_support::EngineTest, public testing::WithParamInterface<StickCase> {};

// The dead zone works on the length and keeps the direction. (0.525, 0) is 0.4 past the lower
// limit, half of the 0.8 range, so it becomes 0.5; anything past the upper limit gets length 1, so
// (1, 1) ends at 0.7071 on both axes.
TEST_P(GamepadDeadZone, IsRadialAndRescaled) {
    Gamepad& pad = Gamepad::Virtual();
    pad.SetConnected(true);
    pad.SetStick(GamepadControl::RightStick, GetParam().raw);
    Vector2 v = pad.rightStick();
    EXPECT_NEAR(v.x, GetParam().expected.x, 1e-5f);
    EXPECT_NEAR(v.y, GetParam().expected.y, 1e-5f);
    // A single axis must come from the same radial result as the whole stick. With a dead zone per
    // axis, the 0.1 in (0.1, 0.1) would read as 0.
    EXPECT_NEAR(pad.ReadAxis(GamepadControl::RightStickY), GetParam().expected.y, 1e-5f);
}

// Limits 0.125 and 0.925: (0.1, 0.1) is 0.1414 long, 0.0164 into the 0.8 between the limits.
INSTANTIATE_TEST_SUITE_P(
    Sticks, GamepadDeadZone,
    testing::Values(StickCase{{0.1f, 0.05f}, {0, 0}}, StickCase{{0, -0.125f}, {0, 0}},
                    StickCase{{0.525f, 0}, {0.5f, 0}},
                    StickCase{{0.1f, 0.1f}, Vector2(0.1f, 0.1f) * (0.016421356f / 0.8f / 0.14142136f)},
                    StickCase{{-0.6f, 0.8f}, {-0.6f, 0.8f}}, StickCase{{1, 1}, {0.70710678f, 0.70710678f}}));

TEST(GamepadScript, RejectsMalformedPadEvents) {
    // Values out of range are refused, not clamped, and a stick event must carry both x and y.
    struct Case {
        const char* event;
        const char* error;
    } cases[] = {
        {R"({"frame": 1, "gamepad": "leftStik", "x": 0, "y": 0})", "unknown gamepad control \"leftStik\""},
        {R"({"frame": 1, "gamepad": "leftStick", "x": 0.5})", "a stick event needs x and y from -1 to 1"},
        {R"({"frame": 1, "gamepad": "rightStick", "x": 2, "y": 0})",
         "a stick event needs x and y from -1 to 1"},
        {R"({"frame": 1, "gamepad": "rightTrigger", "value": 1.5})",
         "a trigger event needs a value from 0 to 1"},
        {R"({"frame": 1, "gamepad": "buttonSouth", "state": "pressed"})", "\"state\" is down or up"},
        {R"({"frame": 1, "gamepad": "leftStick/x", "state": "down"})", "unknown gamepad control"},
        {R"({"frame": 1, "gamepad": 3})", "\"gamepad\" names a control"},
    };
    for (const auto& c : cases) {
        // Each event is wrapped as the sole entry of a list, which is why the expected message
        // points at events[0].
        auto j = nlohmann::json::parse(std::string(R"({"events": [)") + c.event + "]}");
        auto parsed = InputScript::Parse(j, "pad.json");
        ASSERT_FALSE(parsed) << c.event;
        // A substring match, so the message may go on after the expected part, for example to name
        // the control.
        EXPECT_THAT(parsed.GetError().message, HasSubstr(std::string("pad.json: events[0]: ") + c.error))
            << c.event;
    }
}

// SDL calls back through a plain function pointer, so the counts live in globals; SetUp clears
// this one for each test.
int g_rumbles = 0;
Uint16 g_rumbleLow = 0;
int SDLCALL OnRumble(void*, Uint16 low, Uint16) {
    ++g_rumbles;
    g_rumbleLow = low;
    // Zero tells SDL that the rumble worked.
    return 0;
}

class SdlGamepad : public testing_support::EngineTest {
protected:
    // The order matters: the subsystem must be up before a device can be attached, and the device
    // must exist before it can be opened. The closing Pump hands Gamepad the events that the
    // attach left in the queue.
    void SetUp() override {
        EngineTest::SetUp();
        g_rumbles = 0;
        // A machine where SDL cannot start controllers skips these tests instead of failing them.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
        SDL_VirtualJoystickDesc d{};
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // Room for all of SDL's controller axes and buttons, so the tests can use its constants as
        // indices.
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        d.name = "Test Pad";
        d.Rumble = OnRumble;
        index = SDL_JoystickAttachVirtualEx(&d);
        ASSERT_GE(index, 0) << SDL_GetError();
        // The test needs a handle of its own to move axes and press buttons; TearDown closes it.
        joystick = SDL_JoystickOpen(index);
        ASSERT_TRUE(joystick);
        ASSERT_TRUE(Gamepad::StartSdl());
        Pump();
    }
    // GoogleTest runs this even when SetUp skipped or failed, and the hot-plug test detaches the
    // pad by itself. A null joystick and an index of -1 mark what there is no need to release.
    void TearDown() override {
        if (joystick) SDL_JoystickClose(joystick);
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        // Delivers the removal while Gamepad is still listening, before StopSdl.
        Pump();
        Gamepad::StopSdl();
        Vibration::SetPlatform(nullptr);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        EngineTest::TearDown();
    }
    void Pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            Gamepad::HandleSdlEvent(e);
    }
    // Looks the pad up by name because other pads may be listed as well; null means it is not
    // connected.
    Gamepad* TestPad() {
        for (Gamepad* p : Gamepad::all())
            if (p->name() == "Test Pad") return p;
        return nullptr;
    }

    int index = -1;
    SDL_Joystick* joystick = nullptr;
};

TEST_F(SdlGamepad, HotPlugPollingAndActionsReadTheController) {
    Gamepad* pad = TestPad();
    ASSERT_TRUE(pad);
    EXPECT_FALSE(pad->IsVirtual());
    EXPECT_EQ(Gamepad::current(), pad);

    auto set = InputActionAsset::FromJson(nlohmann::json::parse(R"({"maps": [{"name": "M",
        "actions": [{"name": "Move", "type": "Value", "expectedControlType": "Vector2"}],
        "bindings": [{"action": "Move", "path": "<Gamepad>/leftStick"}]}]})"),
                                          "move");
    ASSERT_TRUE(set) << set.GetError().message;
    InputAction* move = (*set)->FindAction("Move");
    std::vector<std::string> seen;
    move->performed.AddListener(this, [&](const InputAction::CallbackContext& c) {
        Vector2 v = c.ReadValue<Vector2>();
        seen.push_back(fmt::format("performed {:.2f} {:.2f}", v.x, v.y));
    });
    move->canceled.AddListener(this,
                               [&](const InputAction::CallbackContext&) { seen.push_back("canceled"); });
    move->Enable();

    // SDL's stick y grows downwards.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32767);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    Pump();
    RunFrames(1);
    // Full deflection lies past the upper limit, so it becomes exactly 1, with SDL's downward y
    // turned to point up.
    EXPECT_EQ(pad->leftStick(), Vector2(0, 1));
    EXPECT_FLOAT_EQ(pad->rightTrigger(), 1.0f);
    EXPECT_TRUE(pad->IsPressed(GamepadControl::ButtonSouth));
    EXPECT_FALSE(pad->IsPressed(GamepadControl::ButtonEast));

    SDL_JoystickClose(joystick);
    joystick = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    // Tells TearDown that the device is already detached; the null joystick above does the same
    // for the handle.
    index = -1;
    Pump();
    EXPECT_FALSE(TestPad());
    // The action reacts on a frame, so this one lets Move find its stick gone and report the
    // cancel.
    RunFrames(1);
    // One performed and one canceled, in that order: unplugging a held stick must end the action
    // without a further value.
    EXPECT_THAT(seen, testing::ElementsAre("performed 0.00 1.00", "canceled"));
}

TEST_F(SdlGamepad, VibrationRumblesTheConnectedController) {
    ASSERT_TRUE(TestPad());
    Vibration::Vibrate(250);
    EXPECT_EQ(g_rumbles, 1);
    // The low-frequency motor must get some strength; the test leaves the exact amount open.
    EXPECT_GT(g_rumbleLow, 0);
    EXPECT_EQ(rec.TraceOf("vibrate").size(), 1u);
}

} // namespace
