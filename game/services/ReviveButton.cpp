/*
 * Runs a countdown that ends in Revive(), which asks the ad manager for an ad. The answer comes
 * back as an event: a watched ad requests the revive and restarts the level, an unavailable one
 * disables the button and shows a message. After that, OnUpdate() polls the manager until an ad is
 * ready and enables the button again.
 */
#include "game/services/ReviveButton.h"

#include "engine/core/Time.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "game/match/LevelSystem.h"
#include "game/services/AdManager.h"
#include "game/services/GameAnalytics.h"
#include "game/services/Reviver.h"

#include <cmath>

namespace Vantoro {

void ReviveButton::OnStart() {
    if (!buttonText) buttonText = GetComponentInChildren<engine::Text>();
    _button = GetComponent<engine::Button>();
    _adManager = AdManager::Instance();
    if (!_adManager) return;
    _adManager->OnReviveRewardAdWatched.Add(this, &ReviveButton::Handle_OnReviveRewardAdWatched);
    _adManager->OnRewardedAdUnavailable.Add(this, &ReviveButton::Handle_OnRewardedAdUnavailable);
}

void ReviveButton::OnDestroy() {
    if (!_adManager) return;
    _adManager->OnReviveRewardAdWatched.Remove(this, &ReviveButton::Handle_OnReviveRewardAdWatched);
    _adManager->OnRewardedAdUnavailable.Remove(this, &ReviveButton::Handle_OnRewardedAdUnavailable);
}

void ReviveButton::OnUpdate() {
    if (TimerActive) {
        if (timeRemaining > 0) {
            timeRemaining -= engine::Time::deltaTime();
            // Rounds up to whole seconds: 4.2 left shows 5 and 0.3 shows 1. A last step that
            // overshoots to -0.01 shows 0 for that frame.
            SetText("Revive " + std::to_string(static_cast<int>(std::floor(timeRemaining + 1))));
        } else {
            timeRemaining = 0;
            SetText("Revive");
            // Cleared so that the countdown asks for the ad once, not on every frame after it has
            // run out.
            TimerActive = false;
            Revive();
        }
    }
    // An ad that loads after all makes the button worth pressing again.
    if (_unavailable && _adManager && _adManager->IsRewardedAdReady()) {
        // Only the button comes back here; the message stays until the next Revive() clears it.
        _unavailable = false;
        if (_button) _button->SetInteractable(true);
    }
}

void ReviveButton::Revive() {
    // Set before the request, so that it already holds if the unavailable event is raised from
    // inside OnRevive().
    _asked = true;
    if (messageText) messageText->text.clear();
    if (auto* ads = AdManager::Instance()) ads->OnRevive();
}

void ReviveButton::DisplayTime(float) {}

void ReviveButton::Handle_OnReviveRewardAdWatched() {
    GameAnalytics::LogAdReward("revive", 1);
    // The flag is static and so outlives the reload. It has to be set before Restart(), because
    // Reviver looks at it when the scene has loaded.
    Reviver::SetReviveOnLoad(true);
    LevelSystem::Restart();
}

void ReviveButton::Handle_OnRewardedAdUnavailable() {
    // Only the ask of this button: the coin button's failures are its own.
    if (!_asked) return;
    // One request answers for one failure: later events are ignored until Revive() is called
    // again.
    _asked = false;
    _unavailable = true;
    if (_button) _button->SetInteractable(false);
    if (messageText) messageText->text = unavailableMessage;
}

void ReviveButton::SetText(const std::string& text) {
    if (buttonText) buttonText->text = text;
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::ReviveButton) {
    using Vantoro::ReviveButton;
    type.Field("buttonText", &ReviveButton::buttonText);
    type.Field("timeRemaining", &ReviveButton::timeRemaining);
    type.Field("TimerActive", &ReviveButton::TimerActive);
    type.Field("messageText", &ReviveButton::messageText);
    type.Field("unavailableMessage", &ReviveButton::unavailableMessage);
    type.Operation("Revive", &ReviveButton::Revive);
    type.Operation("DisplayTime", &ReviveButton::DisplayTime);
}
