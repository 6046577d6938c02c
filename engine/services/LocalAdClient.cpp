/*
 * Simulates an ad network with a small state machine per ad, driven by steps queued on
 * MainThreadQueue. Load goes from Idle through Loading to Loaded, or back to Idle on failure; Show
 * goes through Showing and, once the presenter reports the close, back to Idle. Queued steps hold
 * the ad weakly and check its attempt number and state before acting, so released or destroyed ads
 * drop out quietly. Settings, presenter and request configuration sit in a Core that the client
 * shares with its ads, so changes reach ads created earlier.
 */
#include "engine/services/LocalAdClient.h"

#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/core/Trace.h"
#include "engine/services/HeadlessAdPresenter.h"
#include "engine/services/MainThreadQueue.h"

#include <nlohmann/json.hpp>

#include <cstdint>

namespace engine {

struct LocalAdClient::Core {
    Settings settings;
    std::shared_ptr<AdPresenter> presenter;
    AdRequestConfiguration configuration;
    bool initialized = false;

    // An explicit setting wins over the run's option. An unknown option leaves m at Ok, because
    // ParseMode writes only on a match.
    AdMode Mode() const {
        if (settings.mode) return *settings.mode;
        AdMode m = AdMode::Ok;
        ParseMode(RunState::Get().ads, m);
        return m;
    }
};

namespace {

void TraceAd(AdKind kind, const char* event) {
    Trace::Emit("ad", {{"kind", FullScreenAd::KindName(kind)}, {"event", event}});
}

/// Both kinds of local ad: the same life cycle, the rewarded one also pays.
template <class Base> class LocalAd final : public Base, public std::enable_shared_from_this<LocalAd<Base>> {
public:
    LocalAd(std::shared_ptr<LocalAdClient::Core> core, const std::string& unit)
        : Base(unit), _core(std::move(core)) {}

    bool IsLoaded() const override { return _state == State::Loaded; }

    void Load(const AdRequest& request) override {
        ENGINE_REQUIRE(_state != State::Destroyed, Warning, "Load of a destroyed {} ad ignored",
                       FullScreenAd::KindName(this->kind()));
        // A load under way or an ad on screen makes this call a no-op without a callback. A Loaded
        // ad may load again and is not ready until that load completes.
        if (_state == State::Loading || _state == State::Showing) return;
        TraceAd(this->kind(), "requested");
        this->_lastRequest = request;
        // The client's configuration replaces whatever child-directed tag the request carried,
        // read afresh at each load.
        this->_lastRequest.SetChildDirectedTreatment(_core->configuration.tagForChildDirectedTreatment);
        _state = State::Loading;
        const AdMode mode = _core->Mode();
        const uint64_t attempt = ++_attempt;
        AdEventArgs failure;
        // An empty unit id is checked first, so it fails in every mode, even Instant.
        if (this->adUnitId().empty()) {
            failure.error = AdErrorCode::InvalidRequest;
            failure.message = "The ad unit id is empty";
        } else if (mode == AdMode::FailLoad) {
            // A configured failure of None would look like success to the queued step below, so
            // NoFill stands in for it.
            failure.error = _core->settings.loadFailure == AdErrorCode::None ? AdErrorCode::NoFill
                                                                             : _core->settings.loadFailure;
            failure.message = failure.error == AdErrorCode::NetworkError    ? "Network error"
                              : failure.error == AdErrorCode::InternalError ? "Internal error"
                                                                            : "No fill";
        }
        // Even a zero delay goes through the queue, so the callback never runs inside Load. With
        // the default settings, Ok and FailLoad answer after 1.0 s.
        double delay = mode == AdMode::Instant || failure.error == AdErrorCode::InvalidRequest
                           ? 0.0
                           : _core->settings.loadSeconds;
        auto weak = this->weak_from_this();
        MainThreadQueue::PostAfter(delay, [weak, attempt, failure] {
            auto self = weak.lock();
            if (!self || self->_attempt != attempt || self->_state != State::Loading) return;
            if (failure.error != AdErrorCode::None) {
                // The state changes before the callback, so a handler can call Load again straight
                // away; likewise onAdLoaded can call Show.
                self->_state = State::Idle;
                self->Deliver(self->onAdFailedToLoad, "failed", failure);
            } else {
                self->_state = State::Loaded;
                self->Deliver(self->onAdLoaded, "loaded", {});
            }
        });
    }

    void Show() override {
        ENGINE_REQUIRE(_state != State::Destroyed, Warning, "Show of a destroyed {} ad ignored",
                       FullScreenAd::KindName(this->kind()));
        auto weak = this->weak_from_this();
        // Reports a refused show from the queue rather than inside Show. A new load started before
        // delivery raises _attempt, and the old failure is then dropped.
        auto failLater = [&](AdErrorCode code, std::string message) {
            AdEventArgs failure;
            failure.error = code;
            failure.message = std::move(message);
            const uint64_t attempt = _attempt;
            MainThreadQueue::Post([weak, attempt, failure] {
                auto self = weak.lock();
                if (!self || self->_attempt != attempt || self->_state == State::Destroyed) return;
                self->Deliver(self->onAdFailedToShow, "failed", failure);
            });
        };
        // A refusal here leaves the state alone, so an ad already showing or still loading carries
        // on.
        if (_state != State::Loaded) {
            failLater(AdErrorCode::NotReady,
                      _state == State::Showing ? "The ad is already showing" : "The ad is not loaded");
            return;
        }
        const AdMode mode = _core->Mode();
        if (mode == AdMode::FailShow) {
            // A failed show uses the ad up, as networks do.
            _state = State::Idle;
            failLater(AdErrorCode::ShowFailed, "The ad could not be shown");
            return;
        }
        // Set at once although the presenter opens later, so a second Show in the meantime is
        // refused as NotReady.
        _state = State::Showing;
        const uint64_t attempt = _attempt;
        double countdown = mode == AdMode::Instant                ? 0.0
                           : this->kind() == AdKind::Interstitial ? _core->settings.interstitialSeconds
                                                                  : _core->settings.rewardedSeconds;
        MainThreadQueue::Post([weak, attempt, countdown] {
            auto self = weak.lock();
            if (!self || self->_attempt != attempt || self->_state != State::Showing) return;
            self->Deliver(self->onAdOpening, "shown", {});
            // The onAdOpening handler may have destroyed the ad; then nothing is presented.
            if (self->_state != State::Showing) return;
            std::shared_ptr<AdPresenter> presenter = self->_core->presenter;
            presenter->Show(self->kind(), countdown, [weak, attempt](bool watched) {
                // The presenter may close from anywhere (a button, its own timer): hand over to the frame.
                MainThreadQueue::Post([weak, attempt, watched] {
                    auto ad = weak.lock();
                    // The first close leaves Showing, so a repeated close report from the
                    // presenter is ignored and cannot pay twice.
                    if (ad && ad->_attempt == attempt && ad->_state == State::Showing) ad->Closed(watched);
                });
            });
        });
    }

    // Steps still queued see this state and stop, so a destroyed ad delivers no closed or failed
    // callback.
    void Destroy() override { _state = State::Destroyed; }

private:
    enum class State { Idle, Loading, Loaded, Showing, Destroyed };

    // Ends a show, for a rewarded ad paying first if it was watched. The state stays Showing
    // during the reward handler, so a Load made there is ignored; if that handler destroys the ad,
    // closed is not delivered.
    void Closed(bool watched) {
        auto keep = this->shared_from_this();
        // Decided at compile time because onUserEarnedReward exists only in RewardedAd.
        if constexpr (std::is_base_of_v<RewardedAd, Base>) {
            if (watched) {
                AdEventArgs reward;
                reward.rewardType = _core->settings.rewardType;
                reward.rewardAmount = _core->settings.rewardAmount;
                Deliver(this->onUserEarnedReward, "rewarded", reward);
                if (_state != State::Showing) return;
            }
        }
        // Idle before the callback, so onAdClosed is a place where the next Load works.
        _state = State::Idle;
        Deliver(this->onAdClosed, "closed", {});
    }

    void Deliver(const FullScreenAd::Callback& event, const char* traceEvent, AdEventArgs args) {
        // Handlers often drop their last reference to this ad (a new one replaces it): keep it alive.
        auto keep = this->shared_from_this();
        TraceAd(this->kind(), traceEvent);
        args.sender = this;
        event.Invoke(args);
    }

    std::shared_ptr<LocalAdClient::Core> _core;
    State _state = State::Idle;
    // Raised by each Load that starts. Queued steps carry the value they began with, so one from
    // an earlier load cannot act on a later one.
    uint64_t _attempt = 0;
};

} // namespace

LocalAdClient::LocalAdClient() : LocalAdClient(Settings{}) {}

LocalAdClient::LocalAdClient(Settings settings, std::shared_ptr<AdPresenter> presenter)
    : _core(std::make_shared<Core>()) {
    _core->settings = std::move(settings);
    _core->presenter = presenter ? std::move(presenter) : AdPresenter::CreateDefault();
}

// Leaves mode untouched when the name is unknown, which Mode relies on for its default.
bool LocalAdClient::ParseMode(const std::string& name, AdMode& mode) {
    if (name == "ok")
        mode = AdMode::Ok;
    else if (name == "instant")
        mode = AdMode::Instant;
    else if (name == "fail-load")
        mode = AdMode::FailLoad;
    else if (name == "fail-show")
        mode = AdMode::FailShow;
    else
        return false;
    return true;
}

AdMode LocalAdClient::mode() const {
    return _core->Mode();
}

LocalAdClient::Settings& LocalAdClient::settings() {
    return _core->settings;
}

void LocalAdClient::SetPresenter(std::shared_ptr<AdPresenter> presenter) {
    // Null gets a headless presenter, so shows need no null check. A show reads the presenter when
    // it opens, not when Show is called.
    _core->presenter = presenter ? std::move(presenter) : std::make_shared<HeadlessAdPresenter>();
}

std::shared_ptr<AdPresenter> LocalAdClient::presenter() const {
    return _core->presenter;
}

bool LocalAdClient::IsInitialized() const {
    return _core->initialized;
}

void LocalAdClient::Initialize(std::function<void()> onInitialized) {
    std::weak_ptr<Core> weak = _core;
    MainThreadQueue::Post([weak, done = std::move(onInitialized)] {
        // Set before the callback, so the callback already sees IsInitialized as true. If the
        // client and its ads are gone by then, the callback still runs.
        if (auto core = weak.lock()) core->initialized = true;
        if (done) done();
    });
}

void LocalAdClient::SetRequestConfiguration(const AdRequestConfiguration& configuration) {
    _core->configuration = configuration;
}

AdRequestConfiguration LocalAdClient::requestConfiguration() const {
    return _core->configuration;
}

std::shared_ptr<InterstitialAd> LocalAdClient::CreateInterstitial(const std::string& adUnitId) {
    // Ads must be owned by a shared_ptr, since their queued steps use weak_from_this and
    // shared_from_this.
    return std::make_shared<LocalAd<InterstitialAd>>(_core, adUnitId);
}

std::shared_ptr<RewardedAd> LocalAdClient::CreateRewarded(const std::string& adUnitId) {
    return std::make_shared<LocalAd<RewardedAd>>(_core, adUnitId);
}

} // namespace engine
