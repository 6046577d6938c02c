// The developer tools: the free-fly camera on the "HoverCamera" actions (and on keys without a pad),
// the action set's receiver swap, the frame counter, the scene buttons, the level-of-detail stripper
// and the --devtools rig.
#include "engine/app/Options.h"
#include "engine/input/Gamepad.h"
#include "engine/render/Camera.h"
#include "engine/render/LODGroup.h"
#include "engine/scene/Scene.h"
#include "game/devtools/DevToolsRig.h"
#include "game/devtools/FpsCounter.h"
#include "game/devtools/HoverCameraController.h"
#include "game/devtools/HoverCameraInput.h"
#include "game/devtools/RemoveComponentName.h"
#include "game/devtools/SceneManagmentUI.h"
#include "game/devtools/XboxInputMaster.h"
#include "support/EngineTest.h"

#include <cmath>
#include <functional>

using namespace engine;

namespace {

// Flies the hover camera with a virtual pad or keys, and checks the action set behind it, the
// frame counter, the scene buttons, the level-of-detail stripper and the rig that the --devtools
// flag installs. Input is set first and frames are run after it, since the tools act as frames
// pass; distances and rates are then worked out from the number of frames. The camera tests share
// one fixture, which owns the pad's connection, while the action set is tested without running any
// frames.
class HoverCamera : public testing_support::EngineTest {
protected:
    HoverCameraController* hover = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        auto* o = SceneObject::Create("Hover Camera");
        o->AddComponent<Camera>();
        o->AddComponent<HoverCameraInput>();
        hover = o->AddComponent<HoverCameraController>();
        // The virtual pad is shared by the whole program. It is connected before the frame below,
        // because the pad list is refreshed only at a frame start.
        Gamepad::Virtual().SetConnected(true);
        RunFrames(1);
    }
    void TearDown() override {
        // Undone before the base teardown, so that a later test does not start with a pad still
        // connected.
        Gamepad::Virtual().SetConnected(false);
        EngineTest::TearDown();
    }
    Transform& t() const { return hover->transform(); }
};

// The camera is turned to face +x, so forward motion has to show up in x and not in z. That tells
// its own axes from the world's.
TEST_F(HoverCamera, SticksAndTriggersMoveAlongItsOwnAxes) {
    t().SetEulerAngles({0, 90, 0}); // facing +x
    Gamepad& pad = Gamepad::Virtual();
    pad.SetStick(GamepadControl::LeftStick, {0, 1});
    RunFrames(60); // one second at full stick: 10 units forward
    EXPECT_NEAR(t().position().x, 10, 0.02f);
    EXPECT_NEAR(t().position().z, 0, 1e-3f);
    pad.SetStick(GamepadControl::LeftStick, {0, 0});
    pad.SetTrigger(GamepadControl::RightTrigger, 1);
    // Half a second at 10 units a second gives the 5 units of height expected below.
    RunFrames(30);
    EXPECT_NEAR(t().position().y, 5, 0.02f);
    // Both triggers fully down cancel out.
    pad.SetTrigger(GamepadControl::LeftTrigger, 1);
    // The height is taken with the camera already raised, so the check is for no further movement,
    // not for a return to zero.
    const float y = t().position().y;
    RunFrames(30);
    EXPECT_NEAR(t().position().y, y, 1e-4f);
}

// The rotation is not reset between sticks, so a small roll from each turn would add up and be
// caught.
TEST_F(HoverCamera, LookingNeverRollsTheCamera) {
    Gamepad& pad = Gamepad::Virtual();
    hover->lookSpeed = 90;
    const Vector2 sticks[] = {{1, 1}, {-0.7f, 0.7f}, {0.3f, -1}, {-1, -0.2f}};
    for (const Vector2& s : sticks) {
        pad.SetStick(GamepadControl::RightStick, s);
        RunFrames(25);
        const float roll = t().eulerAngles().z;
        // A tiny negative roll can read as just under 360. For 359.995 the second term gives
        // 0.005, which passes, while the raw angle would not.
        EXPECT_LT(std::min(roll, 360 - roll), 0.01f) << s.x << " " << s.y;
        // Checks the same rule without Euler angles: with no roll, the right axis lies level
        // whatever the pitch and yaw.
        EXPECT_NEAR(t().right().y, 0, 1e-4f) << "the horizon tilted";
    }
    // Stick up tilts the view up, stick right turns right.
    t().SetEulerAngles({0, 0, 0});
    pad.SetStick(GamepadControl::RightStick, {0, 1});
    RunFrames(10);
    EXPECT_GT(t().forward().y, 0.1f);
    t().SetEulerAngles({0, 0, 0});
    pad.SetStick(GamepadControl::RightStick, {1, 0});
    RunFrames(10);
    EXPECT_GT(t().forward().x, 0.1f);
}

// Forward and up are held together and each must cover the full 5 units in half a second. If the
// combined direction were scaled to length one, each would reach only about 3.5.
TEST_F(HoverCamera, KeysFlyItWhenNoPadIsConnected) {
    Gamepad::Virtual().SetConnected(false);
    RunFrames(1); // the pad list follows at the next frame start
    Input::KeyDown(KeyCode::W);
    Input::KeyDown(KeyCode::E);
    RunFrames(30);
    EXPECT_NEAR(t().position().z, 5, 0.05f);
    EXPECT_NEAR(t().position().y, 5, 0.05f);
    Input::KeyUp(KeyCode::W);
    Input::KeyUp(KeyCode::E);
    // Lets a frame see the released keys before the resting position is taken, so a last step
    // cannot be mistaken for drift.
    RunFrames(1);
    const Vector3 at = t().position();
    RunFrames(10);
    EXPECT_NEAR(Vector3::Distance(t().position(), at), 0, 1e-4f);
}

// Walks a table of the four actions, so a changed type, control, check flag or path fails with the
// action's name in the message.
TEST(XboxInputMasterSet, DescribesTheHoverCameraMapAndTheXboxScheme) {
    XboxInputMaster master;
    ASSERT_NE(master.HoverCamera().Get(), nullptr);
    EXPECT_EQ(master.HoverCamera().Get()->name(), "HoverCamera");
    struct Case {
        InputAction* action;
        InputActionType type;
        InputControlType control;
        bool initialCheck;
        const char* path;
    } cases[] = {
        {master.HoverCamera().HorizontalMovement(), InputActionType::PassThrough, InputControlType::Vector2,
         false, "<Gamepad>/leftStick"},
        {master.HoverCamera().Look(), InputActionType::PassThrough, InputControlType::Vector2, false,
         "<Gamepad>/rightStick"},
        {master.HoverCamera().UpwardMovement(), InputActionType::Value, InputControlType::Button, true,
         "<Gamepad>/rightTrigger"},
        {master.HoverCamera().DownwardMovement(), InputActionType::Value, InputControlType::Button, true,
         "<Gamepad>/leftTrigger"},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.action, nullptr);
        EXPECT_EQ(c.action->type(), c.type) << c.action->name();
        EXPECT_EQ(c.action->expectedControlType(), c.control) << c.action->name();
        EXPECT_EQ(c.action->initialStateCheck(), c.initialCheck) << c.action->name();
        // Asserted, not just expected, because the next lines read element 0.
        ASSERT_EQ(c.action->bindings().size(), 1u);
        EXPECT_EQ(c.action->bindings()[0].path, c.path);
        EXPECT_EQ(c.action->bindings()[0].groups, std::vector<std::string>{"Xbox"});
        EXPECT_TRUE(master.Contains(c.action));
    }
    EXPECT_EQ(master.actions().size(), 4u);
    EXPECT_EQ(master.FindAction("HoverCamera/Look"), master.HoverCamera().Look());
    // The second argument asks for an exception when the name is unknown.
    EXPECT_THROW(master.FindAction("Jump", true), std::invalid_argument);
    const InputControlScheme& xbox = master.XboxScheme();
    EXPECT_EQ(xbox.name, "Xbox");
    EXPECT_EQ(xbox.bindingGroup, "Xbox");
    ASSERT_EQ(xbox.deviceRequirements.size(), 1u);
    EXPECT_EQ(xbox.deviceRequirements[0].devicePath, "<Gamepad>");
    EXPECT_FALSE(xbox.deviceRequirements[0].isOptional);
    master.Dispose();
    // The map accessor must still be callable after disposal, and answers null.
    EXPECT_EQ(master.HoverCamera().Get(), nullptr);
    EXPECT_TRUE(master.actions().empty());
}

// Two of these give SetCallbacks distinct receivers to swap between.
struct CountingReceiver : XboxInputMaster::IHoverCameraActions {
    int calls = 0;
    void OnHorizontalMovement(const XboxInputMaster::CallbackContext&) override { ++calls; }
    void OnLook(const XboxInputMaster::CallbackContext&) override { ++calls; }
    void OnUpwardMovement(const XboxInputMaster::CallbackContext&) override { ++calls; }
    void OnDownwardMovement(const XboxInputMaster::CallbackContext&) override { ++calls; }
};

TEST(XboxInputMasterSet, SetCallbacksKeepsOneSetOfHandlersForTheCurrentReceiver) {
    XboxInputMaster master;
    CountingReceiver a, b;
    // Adds up the handlers on all three events of every action, so one left behind anywhere
    // changes the total.
    auto handlers = [&] {
        size_t n = 0;
        for (InputAction* action : master.actions())
            n += action->started.Count() + action->performed.Count() + action->canceled.Count();
        return n;
    };
    master.HoverCamera().SetCallbacks(&a);
    // Setting the same receiver again must not register it twice, which would make the count 24
    // instead of 12.
    master.HoverCamera().SetCallbacks(&a);
    EXPECT_EQ(handlers(), 12u); // four actions, three events each
    // The old receiver's handlers have to go as the new ones come; if they stayed, the count would
    // again be 24.
    master.HoverCamera().SetCallbacks(&b);
    EXPECT_EQ(handlers(), 12u);
    // A total of 12 does not say whose handlers they are, so these checks look for the receiver
    // and method as a pair. The casts give the interface's address within the object.
    EXPECT_TRUE(master.HoverCamera().Look()->performed.Contains(
        static_cast<XboxInputMaster::IHoverCameraActions*>(&b),
        &XboxInputMaster::IHoverCameraActions::OnLook));
    EXPECT_FALSE(master.HoverCamera().Look()->performed.Contains(
        static_cast<XboxInputMaster::IHoverCameraActions*>(&a),
        &XboxInputMaster::IHoverCameraActions::OnLook));
    // A null receiver detaches the current one and adds nothing.
    master.HoverCamera().SetCallbacks(nullptr);
    EXPECT_EQ(handlers(), 0u);
}

class DevTool : public testing_support::EngineTest {};

// Each rate gets its own label and counter. At 30 frames a second, 29 frames make about 0.967 s
// and the label must still read "--"; two more take it to about 1.033 s.
TEST_F(DevTool, FrameCounterShowsTheRateOnceASecondHasPassed) {
    struct Case {
        int fps;
        const char* shown;
    } cases[] = {{30, "30 FPS"}, {60, "60 FPS"}, {45, "45 FPS"}};
    for (const auto& c : cases) {
        auto* o = SceneObject::Create("FPS");
        auto* label = o->AddComponent<RichText>();
        label->SetText("--");
        o->AddComponent<FpsCounter>()->fpsText = label;
        const double dt = 1.0 / c.fps;
        RunFrames(c.fps - 1, dt); // short of a second: nothing shown yet
        EXPECT_EQ(label->text, "--") << c.fps;
        // Two frames and not one: the sum of the rounded steps may fall just short of a full
        // second on the exact frame.
        RunFrames(2, dt);
        EXPECT_EQ(label->text, c.shown);
        // Removes this counter before the next rate is tried, so that only one is at work in each
        // case.
        Destroy(o);
    }
}

TEST_F(DevTool, SceneButtonsLoadAndRestartScenesAndRefuseUnknownOnes) {
    ASSERT_TRUE(SceneManager::LoadFirstScene("Core Demo"));
    auto* ui = SceneObject::Create("Buttons")->AddComponent<SceneManagmentUI>();
    // The refusal has to be logged and the current scene left alone. The frames that follow give a
    // wrongly queued load time to show itself.
    ui->LoadScene("No Such Scene");
    RunFrames(2);
    EXPECT_TRUE(rec.Logged("SceneManagmentUI: there is no scene \"No Such Scene\""));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Core Demo");
    // The reference turns false once its object is destroyed, which tells a real reload from a
    // scene that merely kept its name.
    Ref<SceneObject> marker(SceneObject::Create("Marker"));
    SceneManager::GetActiveScene();
    SceneObject::Create("Buttons")->AddComponent<SceneManagmentUI>()->RestartScene();
    RunFrames(1);
    EXPECT_FALSE(marker); // the scene was loaded afresh
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Core Demo");
    // The restart took the earlier button objects away with the old scene, so `ui` must not be
    // used here and a new object is made.
    SceneObject::Create("Buttons")->AddComponent<SceneManagmentUI>()->LoadScene("Physics Demo");
    RunFrames(1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Physics Demo");
}

TEST_F(DevTool, RemoveComponentsStripsEveryLevelOfDetailGroupAndShowsAllLevels) {
    auto* cam = SceneObject::Create("Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    auto* model = SceneObject::Create("Model");
    model->transform().SetPosition({0, 0, 30});
    auto* lod = model->AddComponent<LODGroup>();
    // The model stands 30 from the camera: past 10 but short of 50, which selects the second
    // child.
    lod->distances = {10, 50};
    auto child = [](SceneObject* parent, const char* name) {
        auto* c = SceneObject::Create(name);
        c->transform().SetParent(&parent->transform(), false);
        return c;
    };
    SceneObject* near = child(model, "Near");
    SceneObject* far = child(model, "Far");
    SceneObject* hidden = child(model, "Hidden Part");
    // An inactive child with a group of its own makes sure the stripping also reaches parts that
    // are switched off.
    hidden->SetActive(false);
    hidden->AddComponent<LODGroup>();
    RunFrames(1);
    EXPECT_FALSE(near->IsActiveSelf()); // the camera is 30 away: the second level
    EXPECT_TRUE(far->IsActiveSelf());

    model->AddComponent<RemoveComponentName>()->RemoveComponents();
    // Checked before another frame runs: the groups must be gone, and the near level back on, by
    // the time the call returns.
    EXPECT_EQ(model->GetComponent<LODGroup>(), nullptr);
    EXPECT_EQ(hidden->GetComponent<LODGroup>(), nullptr);
    EXPECT_TRUE(near->IsActiveSelf());
    // One more frame shows that nothing is left to switch the near level off again.
    RunFrames(1);
    EXPECT_TRUE(near->IsActiveSelf());
}

// The flag must be found in any position, including after an option that takes a value. Each list
// starts with the program name, as a real command line does.
TEST(DevtoolsFlag, CommandLineSwitchesTheToolsOn) {
    struct Case {
        std::vector<const char*> args;
        bool devtools;
    } cases[] = {{{"vantoro"}, false},
                 {{"vantoro", "--devtools"}, true},
                 {{"vantoro", "--scene", "Flick Shoot", "--devtools", "--headless"}, true}};
    for (auto& c : cases) {
        // The arguments are string literals and the cast only fits the parameter type, so Parse
        // must not write to them.
        auto parsed = Options::Parse(static_cast<int>(c.args.size()), const_cast<char**>(c.args.data()));
        ASSERT_TRUE(parsed) << parsed.GetError().message;
        EXPECT_EQ(parsed->devtools, c.devtools);
    }
    EXPECT_NE(std::string(Options::Usage()).find("--devtools"), std::string::npos);
}

TEST_F(DevTool, DevtoolsRigComesOnlyWithTheFlagAndStartsFromEachScenesCamera) {
    ASSERT_TRUE(SceneManager::LoadFirstScene("Top Down Shoot"));
    Options off;
    DevToolsRig::Install(off);
    EXPECT_EQ(FindObjectOfType<DevToolsRig>(true), nullptr);
    Options on;
    on.devtools = true;
    DevToolsRig::Install(on);
    // Installing twice must leave a single rig.
    DevToolsRig::Install(on);
    EXPECT_EQ(FindObjectsOfType<DevToolsRig>(true).size(), 1u);
    RunFrames(2);
    auto* hover = FindObjectOfType<HoverCameraController>();
    ASSERT_NE(hover, nullptr);
    Camera* sceneCamera = nullptr;
    // Picks the scene's camera by its tag, so that another camera in the list, such as the one
    // being flown, is not compared with itself.
    for (Camera* c : Camera::allCameras())
        if (c->CompareTag("MainCamera")) sceneCamera = c;
    ASSERT_NE(sceneCamera, nullptr);
    EXPECT_NEAR(Vector3::Distance(hover->transform().position(), sceneCamera->transform().position()), 0,
                1e-3f);
    EXPECT_NE(FindObjectOfType<FpsCounter>(), nullptr);

    SceneManager::LoadScene("Flick Shoot");
    RunFrames(2);
    // `hover` is read again after the load, which is valid only because the rig survives the scene
    // change. Its new position shows that it starts afresh from each scene's camera.
    EXPECT_EQ(FindObjectsOfType<DevToolsRig>(true).size(), 1u); // kept across the load
    EXPECT_NEAR(hover->transform().position().z, -8, 1e-3f);    // the flick scene's camera
}

} // namespace
