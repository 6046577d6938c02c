// Pausing a run from the start scene: the pause button, Escape, a lost window focus; and the settings
// panel reached from the main menu.
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"
#include "engine/input/WindowFocus.h"
#include "engine/ui/Slider.h"
#include "game/economy/ScoreSystem.h"
#include "game/foundation/SaveSystem.h"
#include "game/foundation/Vibrator.h"
#include "game/match/GameManager.h"
#include "game/match/LeagueSystem.h"
#include "game/match/UIManager.h"
#include "game/settings/GameSettings.h"
#include "game/settings/PauseMenu.h"
#include "game/settings/SettingsPanel.h"
#include "support/EngineTest.h"

#include <functional>

using namespace engine;
using namespace Vantoro;

namespace {

// Drives the pause menu and the settings panel inside the real start scene, partly by simulated
// input and partly by direct calls to their methods. SetUp loads the scene with clean saves and
// keeps pointers to both objects; at that point the main menu is showing and there is no run to
// pause. Tests that need a run call StartRun first, then send input through Frame, Tap or Key and
// check the clock, the panels and the audio state. Input passes through Frame, which keeps the
// order of begin, input, simulate.
class PauseMenuRun : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Paths::SetPersistentDataPath(TempDir());
        CommonUI::SaveSystem::ResetForTests();
        LeagueSystem::ResetStatics();
        ScoreSystem::ResetScore();
        Screen::SetSize(1080, 1920);
        ASSERT_TRUE(SceneManager::LoadFirstScene("First Scene"));
        RunFrames(90);
        menu = FindObjectOfType<PauseMenu>();
        settings = FindObjectOfType<SettingsPanel>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use both
        // pointers without checking them again.
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(settings, nullptr);
    }
    void TearDown() override {
        EngineTest::TearDown();
        CommonUI::SaveSystem::ResetForTests();
        LeagueSystem::ResetStatics();
    }
    // As the runners do: a frame's input arrives after its start, before the frame runs.
    void Frame(const std::function<void()>& input) {
        Input::BeginFrame();
        input();
        Engine::Frame(1.0 / 60.0);
    }
    // Press and release go into separate frames, so the game sees the pointer down for one whole
    // frame before it goes up.
    void Tap(float x, float y) {
        Frame([&] { Input::PointerDown(x, y); });
        Frame([&] { Input::PointerUp(x, y); });
    }
    void Key(KeyCode k) {
        Frame([&] { Input::KeyDown(k); });
        Frame([&] { Input::KeyUp(k); });
    }
    SceneObject* Find(const char* name) { return World::Get().Find(name); }
    Vector3 CarrierPosition() { return World::Get().FindWithTag("Player")->transform().position(); }
    void StartRun() {
        // The first touch on the pitch, held over a physics step.
        Frame([] { Input::PointerDown(300, 600); });
        RunFrames(3);
        Frame([] { Input::PointerUp(300, 600); });
        RunFrames(30);
        ASSERT_TRUE(menu->InRun());
    }
    PauseMenu* menu = nullptr;
    SettingsPanel* settings = nullptr;
};

TEST_F(PauseMenuRun, ThePauseButtonStopsTheRunAndResumeGoesOn) {
    SceneObject* button = menu->pauseButton.Get();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->IsActiveSelf()) << "no pause on the main menu";
    StartRun();
    EXPECT_TRUE(button->IsActiveSelf());

    Tap(980, 100); // the button at the bottom right of the HUD
    ASSERT_TRUE(Time::IsPaused());
    EXPECT_TRUE(menu->pausePanel->IsActiveSelf());
    EXPECT_FALSE(button->IsActiveSelf());
    // Position and game time are taken after the pause has begun, so both can be compared exactly:
    // 62 more frames, two of them from the tap, must change neither.
    const Vector3 stopped = CarrierPosition();
    const double gameTime = Time::timeAsDouble();
    Tap(540, 300); // a touch on the dim behind the panel reaches no one
    RunFrames(60);
    EXPECT_EQ(CarrierPosition(), stopped);
    EXPECT_DOUBLE_EQ(Time::timeAsDouble(), gameTime);

    menu->Resume();
    RunFrames(30);
    EXPECT_FALSE(Time::IsPaused());
    EXPECT_FALSE(menu->pausePanel->IsActiveSelf());
    // The run goes towards positive z, so a gain in z shows real progress and not just a cleared
    // pause flag.
    EXPECT_GT(CarrierPosition().z, stopped.z + 0.5f) << "the carrier runs on";
}

TEST_F(PauseMenuRun, EscapeOpensAndClosesStepByStep) {
    Key(KeyCode::Escape);
    EXPECT_FALSE(Time::IsPaused()) << "nothing to pause on the main menu";
    StartRun();
    Key(KeyCode::Escape);
    ASSERT_TRUE(Time::IsPaused());
    menu->OpenSettings();
    RunFrames(1);
    EXPECT_TRUE(settings->IsOpen());
    EXPECT_FALSE(menu->pausePanel->IsActiveSelf());
    // Each press undoes one layer: this one closes the settings, the next one leaves the pause.
    Key(KeyCode::Escape);
    EXPECT_FALSE(settings->IsOpen());
    EXPECT_TRUE(menu->pausePanel->IsActiveSelf()) << "the settings go back to the pause panel";
    EXPECT_TRUE(Time::IsPaused());
    Key(KeyCode::Escape);
    EXPECT_FALSE(Time::IsPaused());

    // A gamepad's start button does what Escape does, once per press.
    Gamepad& pad = Gamepad::Virtual();
    pad.SetConnected(true);
    Frame([&] { pad.SetButton(GamepadControl::Start, true); });
    // The button is down for six frames in all. If every frame counted as a press, six toggles
    // would cancel out and the game would end up unpaused, failing the check below.
    RunFrames(5);
    EXPECT_TRUE(Time::IsPaused()) << "a held button is one press";
    // The release is needed because a second press only counts once the button has been up.
    Frame([&] { pad.SetButton(GamepadControl::Start, false); });
    Frame([&] { pad.SetButton(GamepadControl::Start, true); });
    EXPECT_FALSE(Time::IsPaused());
}

TEST_F(PauseMenuRun, LosingTheFocusPausesAndMutes) {
    WindowFocus::Set(false);
    RunFrames(2);
    EXPECT_FALSE(Time::IsPaused()) << "the main menu has no run to pause";
    // The backend's mute follows the window focus and is separate from Audio::Muted(), which holds
    // the player's choice. Keeping them apart lets the focus return without overwriting that
    // choice.
    EXPECT_TRUE(Audio::Backend().Muted());
    WindowFocus::Set(true);
    RunFrames(2);
    EXPECT_FALSE(Audio::Backend().Muted());

    StartRun();
    WindowFocus::Set(false);
    RunFrames(2);
    EXPECT_TRUE(Time::IsPaused());
    EXPECT_TRUE(Audio::Backend().Muted());
    EXPECT_FALSE(Audio::Muted()) << "the player's own mute setting is untouched";
    WindowFocus::Set(true);
    RunFrames(2);
    EXPECT_FALSE(Audio::Backend().Muted());
    // The two effects of losing focus end differently: the sound returns by itself, while the
    // pause stays until it is lifted.
    EXPECT_TRUE(Time::IsPaused()) << "back from another window the run waits for the player";
}

TEST_F(PauseMenuRun, RetryWhilePausedReloadsUnpaused) {
    StartRun();
    menu->Pause();
    // Retry has to lift the pause as well as reload, or the fresh scene would start with its clock
    // stopped.
    menu->Retry();
    RunFrames(5);
    EXPECT_FALSE(Time::IsPaused());
    // Looked up anew because the reload replaces the scene's objects; pointers taken in SetUp
    // belong to the earlier scene.
    ASSERT_NE(FindObjectOfType<UIManager>(), nullptr);
    EXPECT_EQ(FindObjectOfType<UIManager>()->CurrentUIState(), UIManager::UIState::MainMenu)
        << "a fresh start";
}

TEST_F(PauseMenuRun, TheMenusSettingsButtonOpensThePanelAndItsChoicesApply) {
    SceneObject* gear = Find("Settings Button");
    ASSERT_TRUE(gear->IsActiveSelf());
    // In a run the pause button answers at this same point. On the main menu that button is
    // inactive, so the tap reaches the gear.
    Tap(980, 100); // the gear at the bottom right of the menu
    ASSERT_TRUE(settings->IsOpen());
    EXPECT_FALSE(gear->IsActiveSelf());
    EXPECT_EQ(FindObjectOfType<UIManager>()->CurrentUIState(), UIManager::UIState::MainMenu)
        << "the tap opened the panel, not the run";

    AudioSource* effects = Find("Sound Manager")->GetComponent<AudioSource>();
    AudioSource* music = Find("Music")->GetComponent<AudioSource>();
    // Volumes are read before the sliders move. The later check for half of effectsFull relies on
    // the effects setting starting at full.
    const float effectsFull = effects->volume, musicAtDefault = music->volume;
    settings->effectsSlider->SetValue(0.5f); // as a drag on the slider does
    settings->musicSlider->SetValue(0.0f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(effects->volume, effectsFull * 0.5f);
    EXPECT_FLOAT_EQ(music->volume, 0.0f);
    // Music that was silent from the start would have met the zero check without the slider doing
    // anything; this rules that out.
    EXPECT_GT(musicAtDefault, 0.0f);
    EXPECT_EQ(GameSettings::Current().effectsVolume, 0.5f);

    settings->ToggleVibration();
    EXPECT_FALSE(GameSettings::Current().vibration);
    // The count is compared with its earlier value, so vibrations recorded before the switch do
    // not matter.
    const auto vibrationsBefore = rec.TraceOf("vibrate").size();
    CommonUI::Vibrator::Vibrate(int64_t{400});
    EXPECT_EQ(rec.TraceOf("vibrate").size(), vibrationsBefore) << "vibration is off";

    settings->Close();
    RunFrames(1);
    EXPECT_TRUE(gear->IsActiveSelf());
}

} // namespace
