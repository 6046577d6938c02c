/*
 * Turns focus changes, Escape, the gamepad's start button and the panel's buttons into one paused
 * flag that moves together with the engine's time and the pause panel. OnUpdate polls the inputs
 * and passes them to Pause, Resume or the settings panel's Close, with InRun deciding whether a
 * pause may begin that way. Pause and Resume return at once when the flag already has their value,
 * so two sources may ask in the same update. OnDisable undoes both the pause and the focus mute.
 */
#include "game/settings/PauseMenu.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"
#include "engine/input/WindowFocus.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "game/match/LevelSystem.h"
#include "game/match/UIManager.h"
#include "game/settings/SettingsPanel.h"

namespace Vantoro {

void PauseMenu::OnStart() {
    _screens = engine::Ref<UIManager>(engine::FindObjectOfType<UIManager>());
    // The present count is the baseline, so focus changes from before the start do not count as
    // new ones.
    _focusChanges = engine::WindowFocus::changes();
    if (pausePanel) pausePanel->SetActive(false);
    if (pauseButton) pauseButton->SetActive(false);
}

bool PauseMenu::InRun() const {
    const UIManager* screens = _screens.Get();
    // Without a UIManager no run counts as on, so neither Escape nor a lost focus pauses. Pause
    // itself does not ask here and still works when called directly.
    if (!screens || screens->PanelsLocked()) return false;
    const auto state = screens->CurrentUIState();
    return state == UIManager::UIState::GamePlay || state == UIManager::UIState::FinalShoot;
}

void PauseMenu::OnUpdate() {
    // The count only tells that something changed; the branch below goes by the focus as it is
    // now. Losing and regaining it between two updates therefore neither mutes nor pauses.
    if (engine::WindowFocus::changes() != _focusChanges) {
        _focusChanges = engine::WindowFocus::changes();
        if (!engine::WindowFocus::IsFocused()) {
            // Only the output is silenced: the player's own mute setting is left as it is.
            engine::Audio::Backend().SetMuted(true);
            _mutedForFocus = true;
            if (InRun()) Pause();
        } else if (_mutedForFocus) {
            // Handing back the player's setting, not a plain false, keeps a muted game silent. The
            // run stays paused until Resume.
            engine::Audio::Backend().SetMuted(engine::Audio::Muted());
            _mutedForFocus = false;
        }
    }

    bool startDown = false;
    if (const engine::Gamepad* pad = engine::Gamepad::current())
        startDown = pad->IsPressed(engine::GamepadControl::Start);
    // Start counts only on the update where it goes down: held for three updates it gives true,
    // false, false. Without the stored state a held button would pause and resume in turn.
    const bool startPressed = startDown && !_startWasDown;
    _startWasDown = startDown;
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) || startPressed) {
        if (_paused) {
            // Back out one step: from the settings to the pause panel, from there to the run.
            if (settings && settings->IsOpen())
                settings->Close();
            else
                Resume();
        } else if (InRun()) {
            Pause();
        }
    }

    if (pauseButton) {
        const bool show = InRun() && !_paused;
        if (pauseButton->IsActiveSelf() != show) pauseButton->SetActive(show);
    }
}

void PauseMenu::Pause() {
    if (_paused) return;
    _paused = true;
    engine::Time::SetPaused(true);
    // Time has already stopped here, so the game pauses even without a panel, and Escape can still
    // resume it.
    if (pausePanel)
        pausePanel->SetActive(true);
    else
        engine::Log::Warning("PauseMenu: no pause panel to show");
}

void PauseMenu::Resume() {
    if (!_paused) return;
    // Closing the settings shows the panel they were opened from, so this must come before the
    // pause panel is hidden. The other way round, the pause panel would be left standing over the
    // resumed run.
    if (settings && settings->IsOpen()) settings->Close();
    if (pausePanel) pausePanel->SetActive(false);
    _paused = false;
    engine::Time::SetPaused(false);
}

void PauseMenu::Leave() {
    // Clears the flag and lets time run before the restart; when nothing is paused this does
    // nothing.
    Resume();
    LevelSystem::Restart();
}

void PauseMenu::Retry() {
    Leave();
}

void PauseMenu::Menu() {
    Leave();
}

void PauseMenu::OpenSettings() {
    if (!settings) {
        engine::Log::Warning("PauseMenu: no settings panel to open");
        return;
    }
    // The pause panel goes along so that the settings can hide it and Close can bring it back. The
    // game stays paused meanwhile.
    settings->OpenFrom(pausePanel.Get());
}

void PauseMenu::OnDisable() {
    // A paused game must not outlive its pause menu (a scene reload while paused).
    if (_paused) {
        _paused = false;
        engine::Time::SetPaused(false);
    }
    if (_mutedForFocus) {
        engine::Audio::Backend().SetMuted(engine::Audio::Muted());
        _mutedForFocus = false;
    }
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::PauseMenu) {
    using Vantoro::PauseMenu;
    type.Field("pausePanel", &PauseMenu::pausePanel);
    type.Field("pauseButton", &PauseMenu::pauseButton);
    type.Field("settings", &PauseMenu::settings);
    type.Operation("Pause", &PauseMenu::Pause);
    type.Operation("Resume", &PauseMenu::Resume);
    type.Operation("Retry", &PauseMenu::Retry);
    type.Operation("OpenSettings", &PauseMenu::OpenSettings);
    type.Operation("Menu", &PauseMenu::Menu);
}
