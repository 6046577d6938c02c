#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Vantoro {

class UIManager;

/// The settings screen: effects and music volume, vibration on or off, and a reset of the progress
/// behind a confirmation. Opened from the main menu's settings button or from the pause panel; closing
/// it goes back to where it was opened from. Lives on an object that stays active; `panel` is what shows.
class SettingsPanel : public engine::Component {
public:
    engine::Ref<engine::SceneObject> panel;
    /// The main menu's button that opens it (shown only while the main menu is).
    engine::Ref<engine::SceneObject> menuButton;
    engine::Ref<engine::Slider> effectsSlider;
    engine::Ref<engine::Slider> musicSlider;
    engine::Ref<engine::Text> vibrationLabel;
    engine::Ref<engine::Image> vibrationSwitch;
    engine::Ref<engine::SceneObject> confirmPanel;
    engine::Color onColor = engine::Color(0.35f, 0.78f, 0.35f, 1);
    engine::Color offColor = engine::Color(0.45f, 0.47f, 0.55f, 1);

    void Open();
    /// Opens it from another panel, which comes back on Close.
    void OpenFrom(engine::SceneObject* previous);
    void Close();
    bool IsOpen() const { return panel && panel->IsActiveSelf(); }

    void SetEffectsVolume(float volume);
    void SetMusicVolume(float volume);
    void ToggleVibration();
    void AskResetProgress();
    void CancelResetProgress();
    void ConfirmResetProgress();

    void OnStart() override;
    void OnUpdate() override;

private:
    void Refresh();
    engine::Ref<engine::SceneObject> _returnTo;
    engine::Ref<UIManager> _screens;
};

} // namespace Vantoro
