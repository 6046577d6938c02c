#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Vantoro {

class AdManager;

/// The lose screen's revive button: counts five seconds down on its label and then asks for the
/// revive ad by itself; a watched ad reloads the level with the revive requested.
class ReviveButton : public engine::Component {
public:
    engine::Ref<engine::Text> buttonText;
    float timeRemaining = 5.0f;
    bool TimerActive = true;
    /// Where the button says that no ad can be shown now (optional).
    engine::Ref<engine::Text> messageText;
    std::string unavailableMessage = "No video available right now";

    void Revive();
    void DisplayTime(float timeToDisplay);
    void Handle_OnReviveRewardAdWatched();
    void Handle_OnRewardedAdUnavailable();

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void SetText(const std::string& text);
    engine::Ref<AdManager> _adManager;
    engine::Ref<engine::Button> _button;
    bool _unavailable = false;
    bool _asked = false;
};

} // namespace Vantoro
