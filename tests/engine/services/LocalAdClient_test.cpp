// The local ad network: results come at later frames, failures can be ordered from the command line,
// and a rewarded ad pays only when watched to the end.
#include "engine/app/Options.h"
#include "engine/services/AdClient.h"
#include "engine/services/HeadlessAdPresenter.h"
#include "engine/services/LocalAdClient.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

using namespace engine;
using testing::ElementsAre;

namespace {

// Drives a LocalAdClient frame by frame with short fixed durations and a headless presenter, and
// checks what its ads report and when. Watch turns the callbacks of an ad into journal lines,
// while AdTrace reads the engine's own record of the same events. A test creates an ad, attaches
// listeners, calls Load or Show and then advances frames, because results are delivered from a
// later frame and not inside the call. The parameterised cases at the end run one rewarded cycle
// for each mode named on the command line.
class LocalAds : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        settings.mode = AdMode::Ok;
        // The RunSeconds and RunFrames counts below are built on these three durations, so
        // changing one means changing them too.
        settings.loadSeconds = 1.0;
        settings.interstitialSeconds = 2.0;
        settings.rewardedSeconds = 3.0;
        presenter = std::make_shared<HeadlessAdPresenter>();
        // The fixture keeps its own handle on the presenter, so a test can close the showing ad or
        // ask what is on screen.
        client = std::make_shared<LocalAdClient>(settings, presenter);
    }

    // "kind event@frame" for every callback an ad delivers.
    void Watch(FullScreenAd& ad) {
        std::string kind = FullScreenAd::KindName(ad.kind());
        // The kind and the text are captured by value because the listeners run long after Watch
        // has returned.
        auto note = [this, kind](const char* what) {
            return [this, kind, what](const AdEventArgs& a) {
                journal.push_back(kind + " " + what);
                frames.push_back(Time::frameCount());
                lastArgs = a;
            };
        };
        ad.onAdLoaded.AddListener(this, note("loaded"));
        ad.onAdFailedToLoad.AddListener(this, note("failed to load"));
        ad.onAdOpening.AddListener(this, note("opening"));
        ad.onAdFailedToShow.AddListener(this, note("failed to show"));
        ad.onAdClosed.AddListener(this, note("closed"));
        // The reward event exists on RewardedAd alone; for an interstitial the cast gives null and
        // nothing is attached.
        if (auto* r = dynamic_cast<RewardedAd*>(&ad)) r->onUserEarnedReward.AddListener(this, note("reward"));
    }

    // The trace has its own vocabulary: it says "shown" and "rewarded" where the journal says
    // "opening" and "reward", and it adds "requested", which has no callback.
    std::vector<std::string> AdTrace() const {
        std::vector<std::string> out;
        for (auto& e : rec.TraceOf("ad"))
            out.push_back(e["kind"].get<std::string>() + " " + e["event"].get<std::string>());
        return out;
    }

    static AdRequest Request() { return AdRequest::Builder().AddKeyword("Vantoro").Build(); }

    LocalAdClient::Settings settings;
    std::shared_ptr<HeadlessAdPresenter> presenter;
    std::shared_ptr<LocalAdClient> client;
    std::vector<std::string> journal;
    std::vector<int64_t> frames;
    AdEventArgs lastArgs;
};

TEST_F(LocalAds, InterstitialCycleArrivesAtLaterFramesOnly) {
    // Set before the load, because Load stamps the client's configuration on the request;
    // Request() itself sets no child-directed tag.
    client->SetRequestConfiguration({ChildDirectedTreatment::True});
    bool initialised = false;
    client->Initialize([&] { initialised = true; });
    auto ad = client->CreateInterstitial("house-interstitial");
    Watch(*ad);
    ad->Load(Request());
    EXPECT_FALSE(initialised);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_EQ(ad->lastRequest().childDirectedTreatment(), ChildDirectedTreatment::True);
    EXPECT_THAT(ad->lastRequest().keywords(), ElementsAre("Vantoro"));

    RunFrames(1);
    EXPECT_TRUE(initialised);
    RunSeconds(1.0); // a second of real time after the load
    ASSERT_THAT(journal, ElementsAre("interstitial loaded"));
    EXPECT_TRUE(ad->IsLoaded());

    // Show uses up the loaded ad at once, so IsLoaded is false before the opening has been
    // reported.
    ad->Show();
    EXPECT_EQ(journal.size(), 1u);
    EXPECT_FALSE(ad->IsLoaded());
    RunFrames(1);
    EXPECT_THAT(journal, ElementsAre("interstitial loaded", "interstitial opening"));
    EXPECT_TRUE(presenter->showing());
    EXPECT_EQ(presenter->showingKind(), AdKind::Interstitial);
    // Just past the 2 seconds of an interstitial, which then closes by itself and without a
    // reward.
    RunSeconds(2.1);
    EXPECT_THAT(journal, ElementsAre("interstitial loaded", "interstitial opening", "interstitial closed"));
    EXPECT_THAT(AdTrace(), ElementsAre("interstitial requested", "interstitial loaded", "interstitial shown",
                                       "interstitial closed"));
    EXPECT_EQ(lastArgs.sender, ad.get());
}

TEST_F(LocalAds, LoadsCountRealTimeNotGameTime) {
    auto ad = client->CreateRewarded("house-rewarded");
    Watch(*ad);
    Time::SetTimeScale(0.0f); // a paused game does not hold the network up
    ad->Load(Request());
    // One frame more than the 60 that make up the 1 second load at 60 frames a second; game time
    // has not moved at all.
    RunFrames(61);
    EXPECT_THAT(journal, ElementsAre("rewarded loaded"));
}

TEST_F(LocalAds, RewardOnlyWhenWatchedToTheEnd) {
    for (bool closeEarly : {false, true}) {
        SCOPED_TRACE(closeEarly ? "closed early" : "watched");
        // The fixture is not rebuilt between the two passes. The journal starts afresh, but the
        // recorder keeps both, which the total at the end relies on.
        journal.clear();
        auto ad = client->CreateRewarded("house-rewarded");
        Watch(*ad);
        ad->Load(Request());
        RunSeconds(1.1);
        ad->Show();
        RunFrames(2);
        ASSERT_TRUE(presenter->showing());
        if (closeEarly) {
            RunSeconds(1.0);
            presenter->Close();
            EXPECT_EQ(journal.back(), "rewarded opening"); // even the close waits for a frame
        }
        // Longer than the 3 second ad, so after an early close a reward that still came at the
        // normal end would show up in the journal.
        RunSeconds(3.5);
        if (closeEarly) {
            EXPECT_THAT(journal, ElementsAre("rewarded loaded", "rewarded opening", "rewarded closed"));
        } else {
            EXPECT_THAT(journal, ElementsAre("rewarded loaded", "rewarded opening", "rewarded reward",
                                             "rewarded closed"));
        }
    }
    // Closed early leaves requested, loaded, shown and closed; watched to the end adds rewarded.
    EXPECT_EQ(rec.TraceOf("ad").size(), 4u + 5u);
}

TEST_F(LocalAds, FailedLoadsAreRetriedAsTheCallerAsksAndNeverReenter) {
    client->settings().mode = AdMode::FailLoad;
    client->settings().loadFailure = AdErrorCode::NetworkError;
    std::shared_ptr<InterstitialAd> ad;
    int64_t loadFrame = -1;
    int failures = 0;
    bool sameFrame = false;
    // A std::function so that the failure handler can call it again by name. It captures locals by
    // reference, which must stay alive while frames run.
    std::function<void()> request = [&] {
        // A new object and a new load straight from the failure handler, no delay.
        ad = client->CreateInterstitial("house-interstitial");
        // The handler replaces ad while the failure of the old one is still being delivered, so
        // delivery has to survive losing the test's reference.
        ad->onAdFailedToLoad.AddListener(this, [&](const AdEventArgs& a) {
            ++failures;
            EXPECT_EQ(a.error, AdErrorCode::NetworkError);
            sameFrame = sameFrame || Time::frameCount() == loadFrame;
            request();
        });
        Watch(*ad);
        // Noted before Load, so a failure raised inside the call itself would also count as the
        // same frame.
        loadFrame = Time::frameCount();
        ad->Load(Request());
    };
    request();
    // Loads of 1 second run back to back and fail shortly after 1, 2 and 3 seconds; the fourth is
    // still under way at 3.5.
    RunSeconds(3.5);
    EXPECT_EQ(failures, 3);
    EXPECT_FALSE(sameFrame);

    // The network recovers: the load under way still fails, the retry after it loads.
    client->settings().mode = AdMode::Ok;
    // This reaches 5.1 seconds in all: the fourth load fails soon after 4, the fifth succeeds soon
    // after 5.
    RunSeconds(1.6);
    EXPECT_EQ(failures, 4);
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_EQ(journal.back(), "interstitial loaded");
}

TEST_F(LocalAds, DestroyedOrReleasedAdsStaySilent) {
    auto kept = client->CreateInterstitial("a");
    auto released = client->CreateRewarded("b");
    Watch(*kept);
    Watch(*released);
    kept->Load(Request());
    released->Load(Request());
    // Two ways to abandon a load: destroying an ad that is still held, and letting go of the
    // pointer. Both loads would have finished within the 2 seconds that follow.
    kept->Destroy();
    released.reset();
    RunSeconds(2.0);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(kept->IsLoaded());
}

TEST_F(LocalAds, ShowWithoutLoadFailsAtTheNextFrame) {
    auto ad = client->CreateRewarded("house-rewarded");
    Watch(*ad);
    // The mode is Ok, so the failure comes from the missing load and not from an ordered one.
    ad->Show();
    EXPECT_TRUE(journal.empty());
    RunFrames(1);
    EXPECT_THAT(journal, ElementsAre("rewarded failed to show"));
    EXPECT_EQ(lastArgs.error, AdErrorCode::NotReady);
}

TEST_F(LocalAds, DefaultClientIsLocalAndReinstatedAfterReset) {
    auto* local = dynamic_cast<LocalAdClient*>(&AdClient::Get());
    ASSERT_TRUE(local);
    EXPECT_EQ(local->mode(), AdMode::Ok); // the default command line
    local->SetRequestConfiguration({ChildDirectedTreatment::True});
    // The local pointer is not used after this; the client is fetched again through Get.
    NewContext();
    EXPECT_EQ(AdClient::Get().requestConfiguration().tagForChildDirectedTreatment,
              ChildDirectedTreatment::Unspecified);
}

struct ModeCase {
    const char* mode;
    std::vector<std::string> trace;
    int maxFrames;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ModeCase; otherwise a failing case is printed as raw bytes.
void PrintTo(const ModeCase& c, std::ostream* o) {
    *o << c.mode;
}

class AdModes : public LocalAds, public testing::WithParamInterface<ModeCase> {};

// A rewarded ad requested, shown once loaded (as the game does), and watched.
TEST_P(AdModes, BehaveAsTheCommandLineSays) {
    const char* argv[] = {"vantoro", "--ads", GetParam().mode};
    auto options = Options::Parse(3, const_cast<char**>(argv));
    ASSERT_TRUE(options) << options.GetError().message;
    AdMode mode;
    // ParseMode fills in mode, which has no value before; the assertion stops the test if it could
    // not.
    ASSERT_TRUE(LocalAdClient::ParseMode(options->ads, mode));
    client->settings().mode = mode;

    auto ad = client->CreateRewarded("house-rewarded");
    Watch(*ad);
    ad->onAdLoaded.AddListener(this, [&](const AdEventArgs&) { ad->Show(); });
    ad->Load(Request());
    int frame = 0;
    // Stops as soon as the trace has its expected length, so frame measures how long the cycle
    // took. The cap of 600 frames ends a run whose events fail to come.
    for (; frame < 600 && AdTrace().size() < GetParam().trace.size(); ++frame)
        RunFrames(1);
    // Another second catches surplus events, which would make the trace longer than expected.
    // These frames are not counted in frame.
    RunFrames(60);
    EXPECT_EQ(AdTrace(), GetParam().trace);
    EXPECT_LE(frame, GetParam().maxFrames);
}

// The limits are frames at 60 a second: 60 for the load, 180 for the 3 second ad and a few for
// delivery, so 244 for "ok". A failed load still takes its full second, while "instant" has 5
// frames for all five events.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, AdModes,
    testing::Values(ModeCase{"ok",
                             {"rewarded requested", "rewarded loaded", "rewarded shown", "rewarded rewarded",
                              "rewarded closed"},
                             60 + 180 + 4},
                    ModeCase{"instant",
                             {"rewarded requested", "rewarded loaded", "rewarded shown", "rewarded rewarded",
                              "rewarded closed"},
                             5},
                    ModeCase{"fail-load", {"rewarded requested", "rewarded failed"}, 61},
                    ModeCase{"fail-show", {"rewarded requested", "rewarded loaded", "rewarded failed"}, 62}));

} // namespace
