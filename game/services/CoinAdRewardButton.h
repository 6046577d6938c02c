#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

#include <memory>

namespace Vantoro {

class AdManager;

/// The button that pays coins for a watched rewarded ad. It is offered once more than five levels
/// have loaded since the last coin reward, and while a rewarded ad is loaded to watch.
class CoinAdRewardButton : public engine::Component {
public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> buttonImage;
    std::shared_ptr<engine::Sprite> adAvailableSprite;
    std::shared_ptr<engine::Sprite> adUnavailableSprite;
    int coinRewardAmount = 300;
    /// What the children's colours are multiplied by while the reward cannot be watched.
    engine::Color greyedTint{0.55f, 0.55f, 0.55f, 0.6f};

    void UpdateUI();
    void OnButtonPress();
    void Handle_OnCoinAdWatched();
    /// What the button offers now.
    bool Available() const;

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    engine::Ref<AdManager> _adManager;
    bool _shown = false;
    bool _drawn = false;
};

} // namespace Vantoro
