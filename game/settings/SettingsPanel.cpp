/*
 * Shows the settings in place of the panel that opened them and passes each change straight to
 * GameSettings, which holds the values; the widgets only mirror them through Refresh. OpenFrom
 * remembers and hides the previous panel, and Close shows it again. A reset takes two steps:
 * AskResetProgress raises the question and ConfirmResetProgress carries it out. Panels and widgets
 * are checked before use, so a scene may leave some out.
 */
#include "game/settings/SettingsPanel.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "game/match/UIManager.h"
#include "game/settings/GameSettings.h"
#include "game/settings/ProgressReset.h"

namespace Vantoro {

void SettingsPanel::OnStart() {
    _screens = engine::Ref<UIManager>(engine::FindObjectOfType<UIManager>());
    if (panel) panel->SetActive(false);
    if (confirmPanel) confirmPanel->SetActive(false);
}

void SettingsPanel::OnUpdate() {
    // The menu's button only belongs to the main menu; without a screen flow (a demo scene) it stays.
    if (!menuButton) return;
    const bool onMenu = !_screens || _screens->CurrentUIState() == UIManager::UIState::MainMenu;
    // IsOpen reads the panel's own active flag, so the button comes back on the next update after
    // Close without Close having to know of it.
    const bool show = onMenu && !IsOpen();
    if (menuButton->IsActiveSelf() != show) menuButton->SetActive(show);
}

void SettingsPanel::Refresh() {
    const GameSettings& s = GameSettings::Current();
    // Filling the sliders must not pass for a move by the player: a notifying set could come back
    // through SetEffectsVolume or SetMusicVolume and store what was just read.
    if (effectsSlider) effectsSlider->SetValueWithoutNotify(s.effectsVolume);
    if (musicSlider) musicSlider->SetValueWithoutNotify(s.musicVolume);
    if (vibrationLabel) vibrationLabel->SetText(s.vibration ? "ON" : "OFF");
    if (vibrationSwitch) vibrationSwitch->color = s.vibration ? onColor : offColor;
}

void SettingsPanel::Open() {
    // With no previous panel, Close only hides the settings.
    OpenFrom(nullptr);
}

void SettingsPanel::OpenFrom(engine::SceneObject* previous) {
    // Checked before the previous panel is hidden; otherwise a missing panel would leave the
    // player with neither on the screen.
    if (!panel) {
        engine::Log::Warning("SettingsPanel: no panel to show");
        return;
    }
    _returnTo = engine::Ref<engine::SceneObject>(previous);
    if (previous) previous->SetActive(false);
    if (confirmPanel) confirmPanel->SetActive(false);
    panel->SetActive(true);
    // The widgets are not kept in step while the panel is closed, so they are filled on each
    // opening.
    Refresh();
}

void SettingsPanel::Close() {
    if (confirmPanel) confirmPanel->SetActive(false);
    if (panel) panel->SetActive(false);
    // The reference is empty after a plain Open, and then nothing is shown. Resetting it
    // afterwards keeps a second Close from bringing back a panel that has been hidden since.
    if (auto* back = _returnTo.Get()) back->SetActive(true);
    _returnTo.Reset();
}

void SettingsPanel::SetEffectsVolume(float volume) {
    // No Refresh here, unlike ToggleVibration: a slider moved by the player already stands at its
    // value, while the vibration label and colour have to be redrawn.
    GameSettings::SetEffectsVolume(volume);
}

void SettingsPanel::SetMusicVolume(float volume) {
    GameSettings::SetMusicVolume(volume);
}

void SettingsPanel::ToggleVibration() {
    GameSettings::SetVibration(!GameSettings::Current().vibration);
    Refresh();
}

void SettingsPanel::AskResetProgress() {
    if (confirmPanel) confirmPanel->SetActive(true);
}

void SettingsPanel::CancelResetProgress() {
    if (confirmPanel) confirmPanel->SetActive(false);
}

void SettingsPanel::ConfirmResetProgress() {
    // The question goes away whatever the outcome. A failed reset is logged by ResetProgress, and
    // the settings stay open.
    if (confirmPanel) confirmPanel->SetActive(false);
    ProgressReset::ResetProgress();
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::SettingsPanel) {
    using Vantoro::SettingsPanel;
    type.Field("panel", &SettingsPanel::panel);
    type.Field("menuButton", &SettingsPanel::menuButton);
    type.Field("effectsSlider", &SettingsPanel::effectsSlider);
    type.Field("musicSlider", &SettingsPanel::musicSlider);
    type.Field("vibrationLabel", &SettingsPanel::vibrationLabel);
    type.Field("vibrationSwitch", &SettingsPanel::vibrationSwitch);
    type.Field("confirmPanel", &SettingsPanel::confirmPanel);
    type.Field("onColor", &SettingsPanel::onColor);
    type.Field("offColor", &SettingsPanel::offColor);
    type.Operation("Open", &SettingsPanel::Open);
    type.Operation("Close", &SettingsPanel::Close);
    type.Operation("SetEffectsVolume", &SettingsPanel::SetEffectsVolume);
    type.Operation("SetMusicVolume", &SettingsPanel::SetMusicVolume);
    type.Operation("ToggleVibration", &SettingsPanel::ToggleVibration);
    type.Operation("AskResetProgress", &SettingsPanel::AskResetProgress);
    type.Operation("CancelResetProgress", &SettingsPanel::CancelResetProgress);
    type.Operation("ConfirmResetProgress", &SettingsPanel::ConfirmResetProgress);
}
