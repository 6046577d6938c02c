#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <cstdint>

namespace Vantoro {

class SettingsPanel;
class UIManager;

/// Pausing a run: the HUD's pause button, Escape or a gamepad's start button open the pause panel
/// (resume, retry, settings, menu); losing the window's focus or minimising pauses the run too and
/// silences the sound until the focus comes back. A paused game's time, routines and physics stand
/// still; the interface keeps working.
class PauseMenu : public engine::Component {
public:
    engine::Ref<engine::SceneObject> pausePanel;
    /// Shown on the HUD while a run is on and not paused.
    engine::Ref<engine::SceneObject> pauseButton;
    engine::Ref<SettingsPanel> settings;

    void Pause();
    void Resume();
    void Retry();
    void OpenSettings();
    void Menu();
    bool IsPaused() const { return _paused; }
    /// A run is on: the gameplay or final-shoot screen, not yet decided.
    bool InRun() const;

    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    void Leave();
    engine::Ref<UIManager> _screens;
    bool _paused = false;
    bool _mutedForFocus = false;
    bool _startWasDown = false;
    uint64_t _focusChanges = 0;
};

} // namespace Vantoro
