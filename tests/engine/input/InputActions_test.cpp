// Action maps built from a description and driven by the scripted pad, frame by frame, the way a
// headless run applies its input script.
#include "engine/input/Gamepad.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

using namespace engine;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// The free-fly camera's set: sticks pass through, triggers are values checked at enable.
const char* kCameraActions = R"({
  "name": "Camera",
  "maps": [ { "name": "HoverCamera",
    "actions": [
      { "name": "HorizontalMovement", "type": "PassThrough", "expectedControlType": "Vector2", "initialStateCheck": false },
      { "name": "Look", "type": "PassThrough", "expectedControlType": "Vector2" },
      { "name": "UpwardMovement", "type": "Value", "expectedControlType": "Axis", "initialStateCheck": true },
      { "name": "Kick", "type": "Button" } ],
    "bindings": [
      { "action": "HorizontalMovement", "path": "<Gamepad>/leftStick", "groups": "Xbox" },
      { "action": "Look", "path": "<Gamepad>/rightStick", "groups": "Xbox" },
      { "action": "UpwardMovement", "path": "<Gamepad>/rightTrigger", "groups": ["Xbox"] },
      { "action": "Kick", "path": "<Gamepad>/buttonSouth", "groups": "Xbox;Touch" },
      { "action": "Kick", "path": "<Gamepad>/rightShoulder", "groups": "Other" } ] } ],
  "controlSchemes": [ { "name": "Xbox", "bindingGroup": "Xbox",
                        "devices": [ { "devicePath": "<Gamepad>", "isOptional": false } ] } ] })";

// One callback as a test sees it. Equality is the defaulted member-by-member one, so the floats
// are compared exactly: an expected value has to be the same float the engine arrives at, which is
// why the half-stick value is computed rather than typed in rounded.
struct Call {
    std::string what; // "Action:phase"
    int64_t frame;
    float x, y; // Vector2 actions: the value; others: x is the float value
    bool operator==(const Call&) const = default;
};
// Lets a failed match print a readable call, such as Kick:started@10(1,0), in place of the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& o, const Call& c) {
    return o << c.what << "@" << c.frame << "(" << c.x << "," << c.y << ")";
}

class InputActions : public testing_support::EngineTest {
protected:
    // Each test gets a freshly parsed asset, so listeners and enabled states never carry over. A
    // fatal failure here makes the test framework skip the test body, so no test runs with a null
    // asset.
    void SetUp() override {
        EngineTest::SetUp();
        auto loaded = InputActionAsset::FromJson(nlohmann::json::parse(kCameraActions), "camera");
        ASSERT_TRUE(loaded) << loaded.GetError().message;
        asset = std::move(*loaded);
    }
    // Reverse order of SetUp: the actions go first, then what the base fixture set up. Resetting
    // an asset that a handler has already destroyed does nothing.
    void TearDown() override {
        asset.reset();
        EngineTest::TearDown();
    }

    // Hooks one handler to all three phases of an action and appends what it receives to calls.
    // The handler keeps the raw action pointer, so it depends on the asset staying alive. Labels
    // use the bare action name without the map, as in "Kick:performed".
    void Record(const std::string& name) {
        InputAction* a = asset->FindAction(name, true);
        auto note = [this, a](const InputAction::CallbackContext& c) {
            // Canceled is the fallback: the handler is attached to these three events alone, so
            // whatever is neither started nor performed must be that.
            const char* phase = c.started() ? "started" : c.performed() ? "performed" : "canceled";
            Call call{a->name() + ":" + phase, Time::frameCount(), 0, 0};
            // The read has to match the action's control type, since a float read from a Vector2
            // action is logged as an error. Buttons take the float branch and read 1 when pressed
            // and 0 when released.
            if (a->expectedControlType() == InputControlType::Vector2) {
                Vector2 v = c.ReadValue<Vector2>();
                call.x = v.x;
                call.y = v.y;
            } else {
                call.x = c.ReadValue<float>();
            }
            calls.push_back(call);
        };
        a->started.AddListener(this, note);
        a->performed.AddListener(this, note);
        a->canceled.AddListener(this, note);
    }

    // Replaces the previous script as a whole. Event frames are absolute frame counts, not offsets
    // from this call. A parse failure returns from this helper only, so the calling test goes on,
    // with the failure recorded.
    void Script(const char* events) {
        auto parsed = InputScript::Parse(nlohmann::json::parse(events), "script");
        ASSERT_TRUE(parsed) << parsed.GetError().message;
        script = std::move(*parsed);
    }
    // As the headless runner does: this frame's input, then the frame.
    void Play(int frames) {
        for (int i = 0; i < frames; ++i) {
            // The order matters: the input state is opened for the new frame, the script writes
            // this frame's events into it, and only then does the engine frame let actions see
            // them.
            Input::BeginFrame();
            // Read before the engine frame advances the count, so an event marked 2 is seen by
            // callbacks that also report frame 2. The count carries on between calls: Play(2) runs
            // frames 0 and 1, and a following Play(4) runs 2 to 5.
            script.Apply(Time::frameCount());
            Engine::Frame(1.0 / 60.0);
        }
    }

    // Held by pointer so that a test can destroy the whole set from inside one of its own
    // callbacks.
    std::unique_ptr<InputActionAsset> asset;
    InputScript script;
    std::vector<Call> calls;
};

// A stick at 0.5 reads 0.46875 through the default radial dead zone (0.125 .. 0.925).
constexpr float kHalfStick = (0.5f - 0.125f) / 0.8f;

// Covers the three action types side by side. The pass-through stick reports performed for each
// change and nothing else, even when it returns to rest. The value trigger starts on leaving zero,
// performs on changes and cancels at zero. The button starts and performs on the press and cancels
// on the release.
TEST_F(InputActions, ScriptedStickTriggerAndButtonFireTheirPhases) {
    for (const char* a : {"HorizontalMovement", "UpwardMovement", "Kick"})
        Record(a);
    asset->FindActionMap("HoverCamera")->Enable();
    // The stick's second position has a length of about 0.07, under the 0.125 dead zone, so it
    // reads as (0, 0). The trigger's repeated 0.8 on frame 6 is no change and must produce no
    // callback.
    Script(R"({"events": [
        {"frame": 2, "gamepad": "leftStick", "x": 0.5, "y": 0},
        {"frame": 4, "gamepad": "leftStick", "x": 0.05, "y": 0.05},
        {"frame": 5, "gamepad": "rightTrigger", "value": 0.8},
        {"frame": 6, "gamepad": "rightTrigger", "value": 0.8},
        {"frame": 7, "gamepad": "rightTrigger", "value": 0.4},
        {"frame": 8, "gamepad": "rightTrigger", "value": 0},
        {"frame": 10, "gamepad": "buttonSouth", "state": "down"},
        {"frame": 12, "gamepad": "buttonSouth", "state": "up"} ]})");
    // Runs frames 0 to 13, one past the last event, so a stray callback after the release would
    // show up in the list.
    Play(14);
    // The match is on the complete list in order, so it also proves that started comes before
    // performed within one frame and that nothing fired on the frames in between.
    EXPECT_THAT(calls, ElementsAre(Call{"HorizontalMovement:performed", 2, kHalfStick, 0},
                                   // inside the dead zone: back to rest, still a change
                                   Call{"HorizontalMovement:performed", 4, 0, 0},
                                   Call{"UpwardMovement:started", 5, 0.8f, 0},
                                   Call{"UpwardMovement:performed", 5, 0.8f, 0},
                                   Call{"UpwardMovement:performed", 7, 0.4f, 0},
                                   Call{"UpwardMovement:canceled", 8, 0, 0}, Call{"Kick:started", 10, 1, 0},
                                   Call{"Kick:performed", 10, 1, 0}, Call{"Kick:canceled", 12, 0, 0}));
}

// Frame 1 stays below 0.6 and does nothing, frame 2 presses at 0.7, frame 3 dips to 0.5 but stays
// held, and frame 4 falls to 0.3 and releases. With a single threshold the dip on frame 3 would
// already have canceled.
TEST_F(InputActions, TriggerAsButtonUsesPressPointWithReleaseHysteresis) {
    auto set = InputActionAsset::FromJson(nlohmann::json::parse(R"({"maps": [{"name": "M",
        "actions": [{"name": "Fire", "type": "Button", "pressPoint": 0.6}],
        "bindings": [{"action": "Fire", "path": "<Gamepad>/leftTrigger"}]}]})"),
                                          "fire");
    ASSERT_TRUE(set) << set.GetError().message;
    // An action can be looked up by map and name joined with a slash, as here, or by the bare
    // name, as the other tests do.
    InputAction* fire = (*set)->FindAction("M/Fire");
    std::vector<std::string> seen;
    auto note = [&](const char* what) {
        // The label is captured by value because it is a parameter of the outer lambda, which has
        // returned by the time the handler runs. The list is captured by reference, as it lives
        // for the whole test.
        return [&seen, what](const InputAction::CallbackContext&) {
            seen.push_back(what + std::to_string(Time::frameCount()));
        };
    };
    fire->started.AddListener(this, note("s"));
    fire->performed.AddListener(this, note("p"));
    fire->canceled.AddListener(this, note("c"));
    fire->Enable();
    // 0.5 is below the press point; 0.5 after the press is above the release point (0.45).
    Script(R"({"events": [
        {"frame": 1, "gamepad": "leftTrigger", "value": 0.5},
        {"frame": 2, "gamepad": "leftTrigger", "value": 0.7},
        {"frame": 3, "gamepad": "leftTrigger", "value": 0.5},
        {"frame": 4, "gamepad": "leftTrigger", "value": 0.3} ]})");
    Play(6);
    EXPECT_THAT(seen, ElementsAre("s2", "p2", "c4"));
    EXPECT_FALSE(fire->IsPressed());
}

// Both controls are already held while the actions are disabled on frames 0 and 1. Once enabled,
// the trigger's action fires on the next frame played, 2, while the stick's stays silent until the
// stick really moves on frame 4.
TEST_F(InputActions, InitialStateCheckDecidesWhetherAHeldControlCountsAtEnable) {
    Record("HorizontalMovement"); // no check
    Record("UpwardMovement");     // check
    Script(R"({"events": [
        {"frame": 0, "gamepad": "leftStick", "x": 1, "y": 0},
        {"frame": 0, "gamepad": "rightTrigger", "value": 1},
        {"frame": 4, "gamepad": "leftStick", "x": 0, "y": 1} ]})");
    Play(2);
    asset->FindActionMap("HoverCamera")->Enable();
    Play(4);
    EXPECT_THAT(calls, ElementsAre(Call{"UpwardMovement:started", 2, 1, 0},
                                   Call{"UpwardMovement:performed", 2, 1, 0},
                                   Call{"HorizontalMovement:performed", 4, 0, 1}));
}

// The trigger is still held when the action is disabled, so the cancel comes from Disable itself
// and not from a release.
TEST_F(InputActions, DisablingCancelsAnActionInProgressAndStopsCallbacks) {
    Record("UpwardMovement");
    InputAction* up = asset->FindAction("UpwardMovement");
    up->Enable();
    Script(R"({"events": [
        {"frame": 1, "gamepad": "rightTrigger", "value": 0.6},
        {"frame": 3, "gamepad": "rightTrigger", "value": 0.9} ]})");
    Play(2);
    up->Disable();
    // Play(2) has left the count at 2, so the cancel carries frame 2 although that frame has not
    // been played yet. The extra parentheses keep the macro from splitting its arguments at the
    // commas inside the braces.
    EXPECT_THAT(calls.back(), (Call{"UpwardMovement:canceled", 2, 0, 0}));
    EXPECT_FALSE(up->IsEnabled());
    size_t before = calls.size();
    // Frames 2 to 4, which include the change to 0.9 on frame 3. The pad takes that value, but the
    // disabled action neither reports it nor reads it.
    Play(3);
    EXPECT_EQ(calls.size(), before);
    EXPECT_EQ(up->ReadValue<float>(), 0.0f);
    // Enabled again, the held trigger counts at once (initial-state check).
    up->Enable();
    // This is frame 5, and the script has no event for it: the 0.9 comes from the state the pad
    // has kept since frame 3.
    Play(1);
    EXPECT_THAT(calls.back(), (Call{"UpwardMovement:performed", 5, 0.9f, 0}));
}

// The script never releases the trigger, so pulling the pad is the only thing that can end the
// action. Its cancel must read 0, not the last 0.5.
TEST_F(InputActions, UnpluggedPadCancelsAndReadsRest) {
    Record("UpwardMovement");
    asset->Enable();
    Script(R"({"events": [
        {"frame": 1, "gamepad": "rightTrigger", "value": 0.5},
        {"frame": 3, "gamepad": "disconnect"} ]})");
    Play(4);
    EXPECT_THAT(calls.back(), (Call{"UpwardMovement:canceled", 3, 0, 0}));
    EXPECT_TRUE(Gamepad::all().empty());
}

// Kick has one binding in groups Xbox and Touch and another in Other. With the Xbox scheme set,
// the shoulder press on frame 1 must be ignored and only the south button on frame 3 counts.
TEST_F(InputActions, ControlSchemeMaskPicksItsBindingGroup) {
    InputAction* kick = asset->FindAction("Kick");
    int presses = 0;
    kick->started.AddListener(this, [&](const InputAction::CallbackContext&) { ++presses; });
    const auto& scheme = asset->controlSchemes().at(asset->FindControlSchemeIndex("Xbox"));
    // The scheme requires a gamepad, and none exists until the script has played its first pad
    // event. The same check after Play then turns true.
    EXPECT_FALSE(scheme.SupportsDevices());
    ASSERT_TRUE(asset->SetControlScheme("Xbox"));
    kick->Enable();
    Script(R"({"events": [
        {"frame": 1, "gamepad": "rightShoulder", "state": "down"},
        {"frame": 2, "gamepad": "rightShoulder", "state": "up"},
        {"frame": 3, "gamepad": "buttonSouth", "state": "down"} ]})");
    Play(4);
    EXPECT_TRUE(scheme.SupportsDevices());
    EXPECT_EQ(presses, 1); // the shoulder belongs to "Other"
    InputAction* found = nullptr;
    // The result is the binding's zero-based position in the map: the two sticks and the trigger
    // take 0 to 2, so the south button is 3. It matches because Touch is one of its two groups.
    EXPECT_EQ(asset->FindBinding(InputBinding::MaskByGroup("Touch"), found), 3);
    EXPECT_EQ(found, kick);
}

// Two bindings feed one action and the stronger wins. The stick is held at 0.46875 throughout, and
// the diagonal of the pad's up and left has length 1, so it takes over on frame 2 without the
// stick being let go.
TEST_F(InputActions, MostActuatedBindingDrivesTheAction) {
    auto set = InputActionAsset::FromJson(nlohmann::json::parse(R"({"maps": [{"name": "M",
        "actions": [{"name": "Move", "type": "Value", "expectedControlType": "Vector2"}],
        "bindings": [{"action": "Move", "path": "<Gamepad>/leftStick"},
                     {"action": "Move", "path": "<Gamepad>/dpad"}]}]})"),
                                          "move");
    ASSERT_TRUE(set) << set.GetError().message;
    InputAction* move = (*set)->FindAction("Move");
    move->Enable();
    Script(R"({"events": [
        {"frame": 1, "gamepad": "leftStick", "x": 0.5, "y": 0},
        {"frame": 2, "gamepad": "dpad/up", "state": "down"},
        {"frame": 2, "gamepad": "dpad/left", "state": "down"} ]})");
    Play(2);
    EXPECT_EQ(move->ReadValue<Vector2>(), Vector2(kHalfStick, 0));
    Play(1);
    Vector2 v = move->ReadValue<Vector2>();
    // Up and left together are scaled to unit length, so each axis is 1 divided by the square root
    // of 2. The tolerance allows for rounding in that step.
    EXPECT_NEAR(v.x, -0.70710678f, 1e-5f);
    EXPECT_NEAR(v.y, 0.70710678f, 1e-5f);
}

// The faulty listener and the recorded one sit on different actions that fire in the same frame,
// so the second proves that the first one's mistake does not stop the dispatch.
TEST_F(InputActions, WrongValueTypeIsLoggedAndOtherHandlersStillRun) {
    InputAction* move = asset->FindAction("HorizontalMovement");
    move->performed.AddListener(this, [](const InputAction::CallbackContext& c) { c.ReadValue<float>(); });
    Record("UpwardMovement");
    asset->Enable();
    Script(R"({"events": [
        {"frame": 1, "gamepad": "leftStick", "x": 1, "y": 0},
        {"frame": 1, "gamepad": "rightTrigger", "value": 1} ]})");
    Play(2);
    EXPECT_TRUE(rec.Logged("cannot read a float from the Vector2 action \"HoverCamera/HorizontalMovement\""));
    // Started and performed from the trigger on frame 1, the last frame played.
    EXPECT_EQ(calls.size(), 2u);
}

// The set is destroyed while one of its own actions is still calling its listeners, so the
// dispatch must not touch the action, its map or its listener list once the handler returns. The
// frame after that checks that nothing still refers to them.
TEST_F(InputActions, HandlerMayDestroyTheWholeSet) {
    InputAction* kick = asset->FindAction("Kick");
    kick->started.AddListener(this, [this](const InputAction::CallbackContext&) { asset.reset(); });
    asset->Enable();
    Script(R"({"events": [{"frame": 1, "gamepad": "buttonSouth", "state": "down"}]})");
    Play(3);
    EXPECT_FALSE(asset);
    EXPECT_EQ(InputSystem::enabledActionCount(), 0u);
}

TEST_F(InputActions, ResetDisablesActionsAndUnplugsTheScriptedPad) {
    asset->Enable();
    Script(R"({"events": [{"frame": 0, "gamepad": "connect"}]})");
    Play(1);
    ASSERT_EQ(Gamepad::all().size(), 1u);
    // The test's asset outlives the change of context, so its actions must still be usable, only
    // disabled, and neither the enabled count nor the pad may carry over.
    NewContext();
    EXPECT_FALSE(asset->FindAction("Look")->IsEnabled());
    EXPECT_EQ(InputSystem::enabledActionCount(), 0u);
    EXPECT_TRUE(Gamepad::all().empty());
}

// A description that is valid JSON but breaks a rule of the action format, with a fragment that
// the resulting message must contain.
struct BadDescription {
    const char* json;
    const char* error;
};
// Found by the test framework when it prints the parameter, so a case is shown by its expected
// error and not as raw bytes.
void PrintTo(const BadDescription& d, std::ostream* o) {
    *o << d.error;
}

class InputActionDescriptions : public testing::TestWithParam<BadDescription> {};

// The message must start from the source name passed in, so a user can find the file, and also
// name the offending entry.
TEST_P(InputActionDescriptions, AreRejectedWithTheEntryNamed) {
    auto set = InputActionAsset::FromJson(nlohmann::json::parse(GetParam().json), "bad.json");
    // Fatal on purpose: the error is read right below, and a description that was accepted has
    // none.
    ASSERT_FALSE(set);
    const std::string& error = set.GetError().message;
    EXPECT_THAT(error, HasSubstr("bad.json: "));
    EXPECT_THAT(error, HasSubstr(GetParam().error));
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, InputActionDescriptions,
    testing::Values(
        BadDescription{R"({"actions": []})", "expected {\"maps\""},
        BadDescription{R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Hold"}]}]})",
                       "actions[0]: \"type\" is Value, PassThrough or Button"},
        BadDescription{R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Value"}]}]})",
                       "needs an \"expectedControlType\""},
        BadDescription{
            R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Button"}, {"name": "A", "type": "Button"}]}]})",
            "two actions are called \"A\""},
        BadDescription{
            R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Button", "initialStateChek": true}]}]})",
            "unknown key \"initialStateChek\""},
        BadDescription{R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Button"}],
                           "bindings": [{"action": "A", "path": "<Gamepad>/leftStik"}]}]})",
                       "bindings[0]: unknown control path \"<Gamepad>/leftStik\""},
        BadDescription{R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Button"}],
                           "bindings": [{"action": "B", "path": "<Gamepad>/buttonSouth"}]}]})",
                       "no action \"B\" in this map"},
        BadDescription{
            R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Value", "expectedControlType": "Vector2"}],
                           "bindings": [{"action": "A", "path": "<Gamepad>/rightTrigger"}]}]})",
            "cannot drive the action \"A\""},
        BadDescription{
            R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Button", "pressPoint": 1.5}]}]})",
            "\"pressPoint\""},
        BadDescription{
            R"({"maps": [], "controlSchemes": [{"name": "Keys", "devices": [{"devicePath": "<Keyboard>"}]}]})",
            "controlSchemes[0]: unknown device \"<Keyboard>\""}));

} // namespace
