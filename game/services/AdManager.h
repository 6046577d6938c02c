#pragma once

#include "engine/core/EnumNames.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/services/AdEventArgs.h"
#include "engine/services/AdRequest.h"
#include "engine/services/InterstitialAd.h"
#include "engine/services/RewardedAd.h"

#include <cstdint>
#include <memory>

namespace Vantoro {

/// The one door to the ad network: keeps one interstitial and one rewarded ad loaded, reloads them
/// after use or failure, shows them, and hands the reward to whoever asked for it. It outlives the
/// reloads of the start scene, so the ads it holds stay loaded from one run to the next.
class AdManager : public engine::Component {
public:
    ENGINE_MEMBER_ENUM(RewardedAdType, NONE = 0, COIN = 1, REVIVE = 2);

    static constexpr const char* InterstitialUnit = "vantoro-interstitial";
    static constexpr const char* RewardedUnit = "vantoro-rewarded";
    static constexpr const char* TestInterstitialUnit = "test-interstitial";
    static constexpr const char* TestRewardedUnit = "test-rewarded";
    /// Seconds of game time before a rewarded ad that failed to load is asked for again.
    static constexpr float RewardedRetryDelay = 15.0f;

    engine::Event<> OnReviveRewardAdWatched;
    engine::Event<> OnCoinRewardAdWatched;
    /// A rewarded ad the user asked for cannot be shown (none loaded, or the show failed), so the
    /// button that asked can say so instead of leaving the user waiting.
    engine::Event<> OnRewardedAdUnavailable;

    bool useTestAdUnits = false;

    static AdManager* Instance() { return _instance.Get(); }

    void LoadAds();
    void RequestInterstitial();
    void RequestRewardedAd();
    static engine::AdRequest CreateAdRequest();
    void ShowAd();
    void ShowRewardedAd();
    void OnRevive();
    void OnCoinAdReward();
    static bool CanWatchCoinRewardAd();
    /// Whether a rewarded ad could be shown now.
    bool IsRewardedAdReady() const { return _rewardedAd && _rewardedAd->IsLoaded(); }
    RewardedAdType rewardedAdType() const { return _rewardedAdType; }
    bool isRequestedInterstitialAd() const { return _isRequestedInterstitialAd; }
    bool isRequestedRewardedAd() const { return _isRequestedRewardedAd; }
    const std::shared_ptr<engine::InterstitialAd>& interstitial() const { return _interstitial; }
    const std::shared_ptr<engine::RewardedAd>& rewardedAd() const { return _rewardedAd; }

    void Handle_LeagueSystem_LevelEnded();

    void HandleOnAdLoaded(const engine::AdEventArgs& args);
    void HandleOnAdFailedToLoad(const engine::AdEventArgs& args);
    void HandleOnAdOpened(const engine::AdEventArgs& args);
    void HandleOnAdClosed(const engine::AdEventArgs& args);
    /// The network uses up an ad whose show failed: without a new one no interstitial would come again.
    void HandleOnAdFailedToShow(const engine::AdEventArgs& args);
    void HandleRewardedAdLoaded(const engine::AdEventArgs& args);
    void HandleFailedToLoad_RewardedAd(const engine::AdEventArgs& args);
    void HandleRewardedAdOpening(const engine::AdEventArgs& args);
    void HandleRewardedAdFailedToShow(const engine::AdEventArgs& args);
    void HandleUserEarnedReward(const engine::AdEventArgs& args);
    void HandleRewardedAdClosed(const engine::AdEventArgs& args);

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<AdManager> _instance;
    bool _isRequestedInterstitialAd = false;
    bool _isRequestedRewardedAd = false;
    RewardedAdType _rewardedAdType = RewardedAdType::NONE;
    std::shared_ptr<engine::InterstitialAd> _interstitial;
    std::shared_ptr<engine::RewardedAd> _rewardedAd;
    // A network that keeps failing is written to the analytics once, not at every retry.
    bool _interstitialFailing = false;
    bool _rewardedFailing = false;
};

} // namespace Vantoro
