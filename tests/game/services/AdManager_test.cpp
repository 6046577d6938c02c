// The ad manager over the local ad network: one ad of each kind kept loaded, the reward handed to the
// caller that asked and only for an ad watched to the end, reloads after use and failure, and the coin
// button that pays for a watched ad.
#include "engine/services/AdClient.h"
#include "engine/services/HeadlessAdPresenter.h"
#include "engine/services/LocalAdClient.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/economy/GameEconomy.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/SaveSystem.h"
#include "game/match/LeagueSystem.h"
#include "game/match/LevelSystem.h"
#include "game/services/AdManager.h"
#include "game/services/CoinAdRewardButton.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace Vantoro;
using testing::ElementsAre;

namespace {

// The fixture runs the ad manager against a simulated network with short, known durations, so the
// tests can place their checks just before and just after an event. Results are read from the
// engine's ad trace and from the listeners' records.
class Ads : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Paths::SetPersistentDataPath(TempDir());
        // Saved values and league state are static and outlive a test, so they are cleared here
        // and again in TearDown. Otherwise a level count or a listener from one test could change
        // the next.
        CommonUI::SaveSystem::ResetForTests();
        LeagueSystem::ResetStatics();
        // These times set the waits used below: 1.2 s covers a load, and 4 s covers a rewarded ad
        // from the press to its end.
        settings.loadSeconds = 1.0;
        settings.interstitialSeconds = 2.0;
        settings.rewardedSeconds = 3.0;
        // The presenter is kept by the fixture because a test needs it to close an ad before its
        // countdown ends.
        presenter = std::make_shared<HeadlessAdPresenter>();
    }
    void TearDown() override {
        EngineTest::TearDown();
        CommonUI::SaveSystem::ResetForTests();
        LeagueSystem::ResetStatics();
    }
    /// An ad manager on its own object over a local network in `mode`, started.
    AdManager* Start(AdMode mode) {
        settings.mode = mode;
        client = std::make_shared<LocalAdClient>(settings, presenter);
        // The client must be in place before the manager's first frame, since that frame already
        // asks for both ads.
        AdClient::Set(client);
        ads = SceneObject::Create("Ad Manager")->AddComponent<AdManager>();
        ads->OnReviveRewardAdWatched.AddListener(this,
                                                 std::function<void()>([this] { paid.push_back("revive"); }));
        ads->OnCoinRewardAdWatched.AddListener(this,
                                               std::function<void()>([this] { paid.push_back("coin"); }));
        ads->OnRewardedAdUnavailable.AddListener(this, std::function<void()>([this] { ++unavailable; }));
        // The listeners are added before this frame, so nothing the manager raises from its start
        // onwards is missed.
        RunFrames(1);
        return ads;
    }
    /// The trace's ad events of one kind, as "event" strings.
    std::vector<std::string> AdEvents(const std::string& kind) const {
        std::vector<std::string> out;
        // Events keep the order in which they were traced, which lets a test compare a whole
        // sequence and not only count entries.
        for (const auto& e : rec.TraceOf("ad"))
            if (e["kind"] == kind) out.push_back(e["event"]);
        return out;
    }
    int Count(const std::string& kind, const std::string& event) const {
        int n = 0;
        for (const auto& e : AdEvents(kind))
            n += e == event;
        return n;
    }

    LocalAdClient::Settings settings;
    std::shared_ptr<HeadlessAdPresenter> presenter;
    std::shared_ptr<LocalAdClient> client;
    AdManager* ads = nullptr;
    // One entry is added per payment, in order, so a reward paid twice or to the wrong caller
    // shows up in the list.
    std::vector<std::string> paid;
    int unavailable = 0;
};

TEST_F(Ads, AtStartBothAdsAreAskedForWithTheGameKeywordAndChildDirectedTreatment) {
    Start(AdMode::Ok);
    ASSERT_TRUE(ads->interstitial() && ads->rewardedAd());
    EXPECT_EQ(ads->interstitial()->adUnitId(), AdManager::InterstitialUnit);
    EXPECT_EQ(ads->rewardedAd()->adUnitId(), AdManager::RewardedUnit);
    // The two ads have different types, so both are cast to their common base to share one list
    // and one set of checks.
    for (const FullScreenAd* ad : {static_cast<const FullScreenAd*>(ads->interstitial().get()),
                                   static_cast<const FullScreenAd*>(ads->rewardedAd().get())}) {
        EXPECT_THAT(ad->lastRequest().keywords(), ElementsAre("Vantoro"));
        EXPECT_EQ(ad->lastRequest().childDirectedTreatment(), ChildDirectedTreatment::True);
    }
    EXPECT_TRUE(ads->isRequestedInterstitialAd() && ads->isRequestedRewardedAd());
    RunSeconds(1.2);
    EXPECT_TRUE(ads->interstitial()->IsLoaded() && ads->IsRewardedAdReady());

    // The test units when the scene asks for them.
    Engine::Reset();
    presenter = std::make_shared<HeadlessAdPresenter>();
    settings.mode = AdMode::Ok;
    AdClient::Set(std::make_shared<LocalAdClient>(settings, presenter));
    auto* test = SceneObject::Create("Ad Manager")->AddComponent<AdManager>();
    // The flag is set before the first frame because the unit ids are chosen when the ads are
    // requested in that frame.
    test->useTestAdUnits = true;
    RunFrames(1);
    EXPECT_EQ(test->interstitial()->adUnitId(), AdManager::TestInterstitialUnit);
    EXPECT_EQ(test->rewardedAd()->adUnitId(), AdManager::TestRewardedUnit);
}

// Even when the network answers at once, its callbacks wait in the main thread queue for a later
// frame. Code that calls load or show can therefore finish its own work before any handler runs.
TEST_F(Ads, NoCallbackComesInsideALoadOrAShowCall) {
    Start(AdMode::Instant); // the fastest network: everything at the next frame
    EXPECT_THAT(AdEvents("rewarded"), ElementsAre("requested"));
    EXPECT_GT(MainThreadQueue::pending(), 0u);
    RunFrames(2);
    ASSERT_TRUE(ads->IsRewardedAdReady());
    ads->OnRevive();
    // The flag drops when the ad opens, so finding it still set straight after the press shows
    // that the opening has not been handled yet.
    EXPECT_TRUE(ads->isRequestedRewardedAd()) << "the opening callback came inside Show";
    EXPECT_TRUE(paid.empty());
    RunFrames(3);
    EXPECT_THAT(paid, ElementsAre("revive"));
}

struct RewardCase {
    // The name also becomes part of the generated test name, so it must be unique and hold only
    // letters, digits and underscores.
    const char* name;
    // Coins are offered only when this count is above 5. A revive does not depend on it.
    int levelLoads;
    bool coin; // ask for coins, else for a revive
    bool closeEarly;
    std::vector<std::string> paid;
};

// The test framework finds this function by argument type and uses it to print a case in failure
// messages, where it would otherwise show the raw bytes of the struct.
void PrintTo(const RewardCase& c, std::ostream* os) {
    *os << c.name;
}

class AdRewards : public Ads, public testing::WithParamInterface<RewardCase> {};

TEST_P(AdRewards, TheRewardGoesOnceToTheCallerThatAskedAndOnlyForAnAdWatchedToTheEnd) {
    const RewardCase& c = GetParam();
    // The count is saved before the manager starts, so it is in place for everything the manager
    // does.
    CommonUI::SaveSystem::SetInt(SaveKeys::LevelLoadCount, c.levelLoads);
    Start(AdMode::Ok);
    RunSeconds(1.2);
    ASSERT_TRUE(ads->IsRewardedAdReady());
    if (c.coin)
        ads->OnCoinAdReward();
    else
        ads->OnRevive();
    // One second into a 3 s ad is early enough for the close to cost the reward. The 4 s that
    // follow cover the rest of a watched ad and the 1 s load of its replacement.
    RunSeconds(1.0);
    if (c.closeEarly) presenter->Close();
    RunSeconds(4.0);
    EXPECT_EQ(paid, c.paid);
    // A used ad is replaced by a new one, which loads.
    if (!(c.coin && c.levelLoads <= 5)) {
        // One request comes from the start and one from the used ad. The case that is not offered
        // is left out because nothing is shown there, so nothing needs replacing.
        EXPECT_EQ(Count("rewarded", "requested"), 2);
        EXPECT_TRUE(ads->IsRewardedAdReady());
    }
    // Nothing is paid again for the same show.
    RunSeconds(5.0);
    EXPECT_EQ(paid, c.paid);
}

// Counts of 5 and 6 stand on either side of the limit for coins, and the revive cases use 0 to
// show that they are free of it.
INSTANTIATE_TEST_SUITE_P(Rewards, AdRewards,
                         testing::Values(RewardCase{"revive_watched", 0, false, false, {"revive"}},
                                         RewardCase{"revive_closed_early", 0, false, true, {}},
                                         RewardCase{"coins_after_six_loads", 6, true, false, {"coin"}},
                                         RewardCase{"coins_after_five_loads_not_offered", 5, true, false, {}},
                                         RewardCase{"coins_closed_early", 6, true, true, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The rewarded load fails at 1 s, so its retry is due at 16 s. The checks fall at 3.5 + 11.9 =
// 15.4 s, when there must still be one request, and at 16.2 s, when there must be two.
TEST_F(Ads, AFailedLoadIsRetriedTheInterstitialAtOnceTheRewardedFifteenSecondsLater) {
    Start(AdMode::FailLoad);
    RunSeconds(3.5);
    // A fresh object and load after every failure, one a second with this network.
    EXPECT_GE(Count("interstitial", "requested"), 3);
    EXPECT_EQ(Count("rewarded", "requested"), 1);
    EXPECT_FALSE(ads->isRequestedRewardedAd());
    RunSeconds(11.9); // the failure came at 1 s
    EXPECT_EQ(Count("rewarded", "requested"), 1);
    RunSeconds(0.8);
    EXPECT_EQ(Count("rewarded", "requested"), 2);
    // The network comes back: the retries find ads.
    client->settings().mode = AdMode::Ok;
    // The second request is still under way when the network recovers. Should it fail at 17 s all
    // the same, the next try at 32 s would be loaded at 33 s, and this wait lasts until 33.2 s.
    RunSeconds(17.0);
    EXPECT_TRUE(ads->interstitial()->IsLoaded());
    EXPECT_TRUE(ads->IsRewardedAdReady());
}

TEST_F(Ads, ARevivePressedWithNothingLoadedIsReportedNotWaitedFor) {
    Start(AdMode::FailLoad);
    RunSeconds(1.2);
    ads->OnRevive();
    // No frame is run between the press and this check, so the report has to come from within
    // OnRevive itself.
    EXPECT_EQ(unavailable, 1);
    RunSeconds(1.0);
    EXPECT_TRUE(paid.empty());
    EXPECT_EQ(Count("rewarded", "shown"), 0);
}

// In this mode ads load normally and fail only when shown, so the press gets past the ready check
// and the failure arrives through a callback.
TEST_F(Ads, AFailedShowLeavesNoRewardTypeSoALateRewardPaysNothingAndNewAdsAreLoaded) {
    Start(AdMode::FailShow);
    RunSeconds(1.2);
    ads->OnRevive();
    EXPECT_EQ(ads->rewardedAdType(), AdManager::RewardedAdType::REVIVE);
    RunFrames(2);
    EXPECT_EQ(ads->rewardedAdType(), AdManager::RewardedAdType::NONE);
    EXPECT_EQ(unavailable, 1);
    // The reward handler is called directly to imitate a reward that arrives after the failure.
    // With the type back at NONE it has no caller to pay.
    ads->HandleUserEarnedReward({});
    EXPECT_TRUE(paid.empty());
    // Otherwise the revive would stay without an ad for the rest of the session.
    RunSeconds(1.2);
    EXPECT_EQ(Count("rewarded", "requested"), 2);
    EXPECT_TRUE(ads->IsRewardedAdReady());
    // The same for the interstitial of a won level.
    LeagueSystem::LevelEnded.Invoke();
    // The wait covers the 1 s delay before the show, its failure and the 1 s load of the new ad.
    RunSeconds(2.5);
    EXPECT_EQ(Count("interstitial", "requested"), 2);
    EXPECT_TRUE(ads->interstitial()->IsLoaded());
}

TEST_F(Ads, AWonLevelShowsTheInterstitialASecondLaterOnlyIfItHasLoaded) {
    // A load of 1.5 s outlasts the 1 s delay of the show. It is set before Start because the
    // client is built from the settings there.
    settings.loadSeconds = 1.5;
    Start(AdMode::Ok);
    LeagueSystem::LevelEnded.Invoke(); // still loading a second later
    RunSeconds(2.0);
    // The ad finished loading at 1.5 s, so this also shows that a missed show is dropped and not
    // made up for once the ad is ready.
    EXPECT_EQ(Count("interstitial", "shown"), 0);
    EXPECT_EQ(Count("interstitial", "requested"), 1) << "a show that finds nothing makes no request";

    LeagueSystem::LevelEnded.Invoke();
    RunSeconds(0.9);
    EXPECT_EQ(Count("interstitial", "shown"), 0);
    RunSeconds(0.2);
    EXPECT_EQ(Count("interstitial", "shown"), 1);
    EXPECT_FALSE(ads->isRequestedInterstitialAd());
    RunSeconds(2.0); // closed after its countdown: the next one is asked for
    // The ad opened about 1 s after the second win and closed 2 s later, roughly 0.1 s ago. The
    // new load takes 1.5 s, so the list ends with a request and no second load.
    EXPECT_THAT(AdEvents("interstitial"), ElementsAre("requested", "loaded", "shown", "closed", "requested"));
}

TEST_F(Ads, TheAdManagerOfTheStartSceneOutlivesItsReloadsAndItsLoadedAds) {
    // Start is not used here because the loaded scene brings its own manager, and a second one
    // would disturb the count.
    settings.mode = AdMode::Ok;
    AdClient::Set(std::make_shared<LocalAdClient>(settings, presenter));
    ASSERT_TRUE(SceneManager::LoadFirstScene("First Scene"));
    RunSeconds(1.5);
    AdManager* first = AdManager::Instance();
    ASSERT_TRUE(first);
    // The ad is held across the reload so that it can be compared by identity: the manager must
    // keep this very object, not load an equal one.
    const auto rewarded = first->rewardedAd();
    ASSERT_TRUE(rewarded && rewarded->IsLoaded());
    LevelSystem::Restart(); // a retry, a revive or the next level
    RunSeconds(1.0);
    EXPECT_EQ(AdManager::Instance(), first);
    EXPECT_EQ(FindObjectsOfType<AdManager>().size(), 1u) << "the new scene's copy removed itself";
    EXPECT_EQ(first->rewardedAd(), rewarded);
    EXPECT_TRUE(rewarded->IsLoaded());
    EXPECT_EQ(Count("rewarded", "requested"), 1);
}

class CoinButton : public Ads {
protected:
    CoinAdRewardButton* MakeButton() {
        auto* o = SceneObject::Create("Coin Ad Button");
        o->AddComponent<Image>();
        o->AddComponent<Button>();
        for (const char* name : {"Icon", "Amount"}) {
            auto* child = SceneObject::Create(name);
            child->AddComponent<Image>();
            child->transform().SetParent(&o->transform(), false);
        }
        // The image, the button and the children are there before this component is added, and
        // both sprites are set before the first frame, so its first refresh finds everything it
        // draws with.
        auto* b = o->AddComponent<CoinAdRewardButton>();
        b->adAvailableSprite = Sprite::Get("ui/button");
        b->adUnavailableSprite = Sprite::Get("ui/rounded");
        RunFrames(1);
        return b;
    }
    // The children always show; greyed, they are dimmed so the offer stays readable.
    static bool ChildrenDrawn(const CoinAdRewardButton& b, bool dimmed) {
        for (Transform* c : b.sceneObject().transform().children()) {
            if (!c->sceneObject().IsActiveSelf()) return false;
            const Color tint = c->sceneObject().GetComponent<Image>()->tint();
            // Alpha and red must both agree with the wanted state. A tint with alpha 0.5 and red 1
            // fails as dimmed because of its red, and as normal because of its alpha.
            if ((tint.a < 1) != dimmed || (tint.r < 1) != dimmed) return false;
        }
        return true;
    }
    static bool Offered(const CoinAdRewardButton& b) {
        return b.button->interactable && ChildrenDrawn(b, false) &&
               b.buttonImage->sprite == b.adAvailableSprite;
    }
    // This is not simply the opposite of Offered: a button that was only partly updated, such as
    // one disabled but still showing the available sprite, satisfies neither.
    static bool Greyed(const CoinAdRewardButton& b) {
        return !b.button->interactable && ChildrenDrawn(b, true) &&
               b.buttonImage->sprite == b.adUnavailableSprite;
    }
};

TEST_F(CoinButton, AWatchedCoinAdPaysItsCoinsSavesThemAndWithdrawsTheOfferForFiveLevels) {
    CommonUI::SaveSystem::SetInt(SaveKeys::LevelLoadCount, 6);
    GameEconomy::SetCoin(40);
    Start(AdMode::Ok);
    auto* b = MakeButton();
    EXPECT_TRUE(Greyed(*b)) << "nothing to watch until the ad has loaded";
    RunSeconds(1.2);
    EXPECT_TRUE(Offered(*b));
    b->button->Click();
    RunSeconds(4.0);
    // The 40 coins set at the start plus the 300 of the reward make 340. The level count returning
    // to 0 is what withdraws the offer, even if the next ad loads.
    EXPECT_EQ(GameEconomy::Coin(), 340);
    EXPECT_EQ(CommonUI::SaveSystem::GetInt(SaveKeys::LevelLoadCount), 0);
    EXPECT_TRUE(Greyed(*b));
    // The balance is in the save file, not only in memory.
    CommonUI::SaveSystem::ResetForTests();
    // The cached balance is dropped along with the save system's memory, so the next read has to
    // come from the file.
    GameEconomy::ResetStatics();
    EXPECT_EQ(GameEconomy::Coin(), 340);
}

TEST_F(CoinButton, IsGreyedWithItsChildrenDimmedAfterFiveLoadsOrWithoutFill) {
    CommonUI::SaveSystem::SetInt(SaveKeys::LevelLoadCount, 5);
    Start(AdMode::Ok);
    auto* b = MakeButton();
    RunSeconds(1.2);
    EXPECT_TRUE(Greyed(*b));
    // The handler is called directly, past the disabled button, to show that it refuses the offer
    // by itself.
    b->OnButtonPress();
    RunSeconds(4.0);
    EXPECT_EQ(Count("rewarded", "shown"), 0);

    Engine::Reset();
    // With 9 loads the count allows the offer, so only the missing ad can keep this button grey.
    CommonUI::SaveSystem::SetInt(SaveKeys::LevelLoadCount, 9);
    presenter = std::make_shared<HeadlessAdPresenter>();
    Start(AdMode::FailLoad);
    auto* c = MakeButton();
    RunSeconds(3.0);
    EXPECT_TRUE(Greyed(*c));
}

} // namespace
