/*
 * Keeps a button in step with whether a coin ad can be watched, and pays the coins once one has
 * been. Each frame compares Available() with the state last drawn in _shown and redraws through
 * UpdateUI() when they differ. A press pays nothing by itself: it asks the ad manager for the ad,
 * and the coins come when the manager's OnCoinRewardAdWatched event reaches
 * Handle_OnCoinAdWatched().
 */
#include "game/services/CoinAdRewardButton.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "game/economy/GameEconomy.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/SaveSystem.h"
#include "game/services/AdManager.h"
#include "game/services/GameAnalytics.h"

namespace Vantoro {

bool CoinAdRewardButton::Available() const {
    // A network without fill greys the button: a press would only leave the user waiting.
    return AdManager::CanWatchCoinRewardAd() && _adManager && _adManager->IsRewardedAdReady();
}

void CoinAdRewardButton::OnStart() {
    if (!buttonImage) buttonImage = GetComponent<engine::Image>();
    if (!button) button = GetComponent<engine::Button>();
    if (button) {
        // Whatever was bound to the click before is dropped, so that a press runs OnButtonPress()
        // once and nothing else.
        button->onClick.calls.clear();
        button->onClick.listeners.Clear();
        button->onClick.listeners.AddListener(this, std::function<void(const engine::Value&)>(
                                                        [this](const engine::Value&) { OnButtonPress(); }));
    }
    // Fetched before UpdateUI(), because Available() is false as long as _adManager is empty.
    _adManager = AdManager::Instance();
    UpdateUI();
    if (_adManager) _adManager->OnCoinRewardAdWatched.Add(this, &CoinAdRewardButton::Handle_OnCoinAdWatched);
}

void CoinAdRewardButton::OnDestroy() {
    if (_adManager)
        _adManager->OnCoinRewardAdWatched.Remove(this, &CoinAdRewardButton::Handle_OnCoinAdWatched);
}

void CoinAdRewardButton::OnUpdate() {
    // The ad loads and is used up behind the button's back.
    if (Available() != _shown) UpdateUI();
}

void CoinAdRewardButton::UpdateUI() {
    // The drawn state is recorded even when there is no image or button; otherwise OnUpdate()
    // would see a difference and redraw every frame.
    _shown = Available();
    if (buttonImage) buttonImage->sprite = _shown ? adAvailableSprite : adUnavailableSprite;
    if (!button) return;
    button->SetInteractable(_shown);
    // Greyed, the icon and the amount stay readable but dimmed: an empty box says nothing.
    for (engine::Transform* child : button->sceneObject().transform().children()) {
        child->sceneObject().SetActive(true);
        for (engine::Graphic* g : child->sceneObject().GetComponentsInChildren<engine::Graphic>(true))
            g->SetTint(_shown ? engine::Color::white() : greyedTint);
    }
}

void CoinAdRewardButton::OnButtonPress() {
    if (auto* ads = AdManager::Instance()) ads->OnCoinAdReward();
}

void CoinAdRewardButton::Handle_OnCoinAdWatched() {
    // Zeroing the count starts the wait for the next offer again. It comes before UpdateUI() so
    // that the redraw already works from the new count.
    CommonUI::SaveSystem::SetInt(SaveKeys::LevelLoadCount, 0);
    GameEconomy::AddCoin(coinRewardAmount);
    GameAnalytics::LogAdReward("coins", coinRewardAmount);
    UpdateUI();
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::CoinAdRewardButton) {
    using Vantoro::CoinAdRewardButton;
    type.Field("button", &CoinAdRewardButton::button);
    type.Field("buttonImage", &CoinAdRewardButton::buttonImage);
    type.Field("adAvailableSprite", &CoinAdRewardButton::adAvailableSprite);
    type.Field("adUnavailableSprite", &CoinAdRewardButton::adUnavailableSprite);
    type.Field("coinRewardAmount", &CoinAdRewardButton::coinRewardAmount);
    type.Field("greyedTint", &CoinAdRewardButton::greyedTint);
    type.Operation("UpdateUI", &CoinAdRewardButton::UpdateUI);
    type.Operation("OnButtonPress", &CoinAdRewardButton::OnButtonPress);
    type.Operation("Handle_OnCoinAdWatched", &CoinAdRewardButton::Handle_OnCoinAdWatched);
}
