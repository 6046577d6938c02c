/*
 * Keeps an interstitial and a rewarded ad going round from request to load, show and next request,
 * driven by the events of the ad objects. A flag per kind is set when an ad is requested and
 * cleared when it opens or fails, so a waiting ad is not replaced by a further request. OnRevive
 * and OnCoinAdReward note who is asking before they show the ad, and HandleUserEarnedReward picks
 * the event to raise from that note. The end of a league level leads to an interstitial one second
 * later.
 */
#include "game/services/AdManager.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/services/AdClient.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/SaveSystem.h"
#include "game/match/LeagueSystem.h"
#include "game/services/AdScreenPresenter.h"
#include "game/services/GameAnalytics.h"

namespace Vantoro {

using engine::AdEventArgs;

void AdManager::OnCreate() {
    // An instance that is already being destroyed does not count and is replaced. A duplicate
    // removes only this component and leaves its scene object in place.
    if (_instance && _instance.Get() != this && !_instance->IsDestroying()) {
        engine::DestroyImmediate(this);
        return;
    }
    _instance = this;
    // Windowed runs show the ads on the game's own ad screen; a client made from here on uses it.
    AdScreenPresenter::Install();
    // The ads loaded for one run serve the next: the start scene is reloaded for every level.
    if (!sceneObject().transform().parent()) engine::DontDestroyOnLoad(&sceneObject());
}

void AdManager::OnStart() {
    auto& client = engine::AdClient::Get();
    client.Initialize([] {});
    engine::AdRequestConfiguration configuration;
    configuration.tagForChildDirectedTreatment = engine::ChildDirectedTreatment::True;
    // Set before LoadAds, so the child-directed tag is in place when the first ads are requested.
    client.SetRequestConfiguration(configuration);
    LoadAds();
    // The event belongs to LeagueSystem as a class, not to one league object, so OnDestroy has to
    // take this handler back.
    LeagueSystem::LevelEnded.Add(this, &AdManager::Handle_LeagueSystem_LevelEnded);
}

void AdManager::OnDestroy() {
    LeagueSystem::LevelEnded.Remove(this, &AdManager::Handle_LeagueSystem_LevelEnded);
    // The ads would call back into a component that is gone (a duplicate never made any).
    if (_interstitial) _interstitial->Destroy();
    if (_rewardedAd) _rewardedAd->Destroy();
}

// Can be called repeatedly: a loaded ad is kept, and one still loading is protected by the flag
// checked in the request methods.
void AdManager::LoadAds() {
    if (!_interstitial || !_interstitial->IsLoaded()) RequestInterstitial();
    if (!_rewardedAd || !_rewardedAd->IsLoaded()) RequestRewardedAd();
}

void AdManager::RequestInterstitial() {
    // The flag stays set while an ad is loading or waiting to be shown, so a second call cannot
    // destroy that ad in the lines below.
    if (_isRequestedInterstitialAd) return;
    if (_interstitial) _interstitial->Destroy();
    _interstitial =
        engine::AdClient::Get().CreateInterstitial(useTestAdUnits ? TestInterstitialUnit : InterstitialUnit);
    // Each request makes a new ad object, so the handlers are attached anew, and before Load so
    // that they are there for its outcome.
    _interstitial->onAdLoaded.Add(this, &AdManager::HandleOnAdLoaded);
    _interstitial->onAdFailedToLoad.Add(this, &AdManager::HandleOnAdFailedToLoad);
    _interstitial->onAdOpening.Add(this, &AdManager::HandleOnAdOpened);
    _interstitial->onAdClosed.Add(this, &AdManager::HandleOnAdClosed);
    _interstitial->onAdFailedToShow.Add(this, &AdManager::HandleOnAdFailedToShow);
    _interstitial->Load(CreateAdRequest());
    _isRequestedInterstitialAd = true;
}

// Follows the same steps as RequestInterstitial, with one more handler for the earned reward.
void AdManager::RequestRewardedAd() {
    if (_isRequestedRewardedAd) return;
    if (_rewardedAd) _rewardedAd->Destroy();
    _rewardedAd = engine::AdClient::Get().CreateRewarded(useTestAdUnits ? TestRewardedUnit : RewardedUnit);
    _rewardedAd->onAdLoaded.Add(this, &AdManager::HandleRewardedAdLoaded);
    _rewardedAd->onAdFailedToLoad.Add(this, &AdManager::HandleFailedToLoad_RewardedAd);
    _rewardedAd->onAdOpening.Add(this, &AdManager::HandleRewardedAdOpening);
    _rewardedAd->onAdFailedToShow.Add(this, &AdManager::HandleRewardedAdFailedToShow);
    _rewardedAd->onUserEarnedReward.Add(this, &AdManager::HandleUserEarnedReward);
    _rewardedAd->onAdClosed.Add(this, &AdManager::HandleRewardedAdClosed);
    _rewardedAd->Load(CreateAdRequest());
    _isRequestedRewardedAd = true;
}

engine::AdRequest AdManager::CreateAdRequest() {
    return engine::AdRequest::Builder().AddKeyword("Vantoro").Build();
}

// Does nothing when no interstitial is loaded; unlike ShowRewardedAd it raises no event about it.
void AdManager::ShowAd() {
    if (_interstitial && _interstitial->IsLoaded()) _interstitial->Show();
}

void AdManager::ShowRewardedAd() {
    if (_rewardedAd && _rewardedAd->IsLoaded()) {
        _rewardedAd->Show();
        return;
    }
    engine::Log::Info("No rewarded ad is loaded yet");
    OnRewardedAdUnavailable.Invoke();
}

void AdManager::OnRevive() {
    // Must be set before the ad is shown, because HandleUserEarnedReward decides by this value
    // alone whom to pay.
    _rewardedAdType = RewardedAdType::REVIVE;
    ShowRewardedAd();
}

void AdManager::OnCoinAdReward() {
    if (!CanWatchCoinRewardAd()) return;
    _rewardedAdType = RewardedAdType::COIN;
    ShowRewardedAd();
}

bool AdManager::CanWatchCoinRewardAd() {
    // The count must be above five: a saved 5 still refuses, 6 allows.
    return CommonUI::SaveSystem::GetInt(SaveKeys::LevelLoadCount) > 5;
}

void AdManager::Handle_LeagueSystem_LevelEnded() {
    // The delayed call names its method by string, so renaming ShowAd means changing this text
    // too.
    Invoke("ShowAd", 1.0f);
}

void AdManager::HandleOnAdLoaded(const AdEventArgs&) {
    _interstitialFailing = false;
}

void AdManager::HandleOnAdFailedToLoad(const AdEventArgs& args) {
    // Three failed loads in a row give one analytics entry; a successful load clears
    // _interstitialFailing, so the next failure is logged again.
    if (!_interstitialFailing) GameAnalytics::LogAdFailed("interstitial", "load", args.message);
    _interstitialFailing = true;
    // Cleared before the new request, which would otherwise return at its first check.
    _isRequestedInterstitialAd = false;
    RequestInterstitial();
}

void AdManager::HandleOnAdOpened(const AdEventArgs&) {
    GameAnalytics::LogAdShown("interstitial");
    // From here the ad counts as used. HandleOnAdClosed relies on this reset, since its request
    // would be turned away while the flag is set.
    _isRequestedInterstitialAd = false;
}

void AdManager::HandleOnAdClosed(const AdEventArgs&) {
    RequestInterstitial();
}

void AdManager::HandleOnAdFailedToShow(const AdEventArgs& args) {
    engine::Log::Warningf("The interstitial could not be shown: {}", args.message);
    GameAnalytics::LogAdFailed("interstitial", "show", args.message);
    _isRequestedInterstitialAd = false;
    RequestInterstitial();
}

void AdManager::HandleRewardedAdLoaded(const AdEventArgs&) {
    _rewardedFailing = false;
}

void AdManager::HandleFailedToLoad_RewardedAd(const AdEventArgs& args) {
    if (!_rewardedFailing) GameAnalytics::LogAdFailed("rewarded", "load", args.message);
    _rewardedFailing = true;
    // Unlike the interstitial, which is requested again at once, this waits RewardedRetryDelay; by
    // then the flag cleared below lets the request through.
    Invoke("RequestRewardedAd", RewardedRetryDelay);
    _isRequestedRewardedAd = false;
}

void AdManager::HandleRewardedAdOpening(const AdEventArgs&) {
    GameAnalytics::LogAdShown("rewarded");
    _isRequestedRewardedAd = false;
}

void AdManager::HandleRewardedAdFailedToShow(const AdEventArgs& args) {
    engine::Log::Warningf("The rewarded ad could not be shown: {}", args.message);
    GameAnalytics::LogAdFailed("rewarded", "show", args.message);
    // Kept before the reset, because the event comes last: its listeners find the type back at
    // NONE and the next ad already requested.
    const bool asked = _rewardedAdType != RewardedAdType::NONE;
    _rewardedAdType = RewardedAdType::NONE;
    // The network uses a failed ad up and sends no closed: ask for the next one here.
    _isRequestedRewardedAd = false;
    RequestRewardedAd();
    if (asked) OnRewardedAdUnavailable.Invoke();
}

void AdManager::HandleUserEarnedReward(const AdEventArgs&) {
    switch (_rewardedAdType) {
    case RewardedAdType::REVIVE:
        OnReviveRewardAdWatched.Invoke();
        break;
    case RewardedAdType::COIN:
        OnCoinRewardAdWatched.Invoke();
        break;
    // Nobody has asked for a reward, or a failed show has cleared the request, so no event is
    // raised.
    case RewardedAdType::NONE:
        break;
    }
}

void AdManager::HandleRewardedAdClosed(const AdEventArgs&) {
    RequestRewardedAd();
}

} // namespace Vantoro

ENGINE_REFLECT_ENUM(Vantoro::AdManager::RewardedAdType);

// RequestRewardedAd and ShowAd are also called by name through Invoke, so these names and the
// strings used there must stay the same.
ENGINE_REFLECT(Vantoro::AdManager) {
    using Vantoro::AdManager;
    type.Field("useTestAdUnits", &AdManager::useTestAdUnits);
    type.Operation("LoadAds", &AdManager::LoadAds);
    type.Operation("RequestInterstitial", &AdManager::RequestInterstitial);
    type.Operation("RequestRewardedAd", &AdManager::RequestRewardedAd);
    type.Operation("ShowAd", &AdManager::ShowAd);
    type.Operation("ShowRewardedAd", &AdManager::ShowRewardedAd);
    type.Operation("OnRevive", &AdManager::OnRevive);
    type.Operation("OnCoinAdReward", &AdManager::OnCoinAdReward);
    type.Operation("Handle_LeagueSystem_LevelEnded", &AdManager::Handle_LeagueSystem_LevelEnded);
}
