#pragma once

#include "engine/services/AdClient.h"
#include "engine/services/AdPresenter.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {

/// How the local ad network behaves (--ads): "ok" loads after a delay and shows for a countdown,
/// "instant" loads at the next frame and shows with no countdown, "fail-load" answers every load with
/// no fill, "fail-show" loads but fails every show.
enum class AdMode { Ok, Instant, FailLoad, FailShow };

/// The ad network of builds without one: loads complete after a delay of real (unscaled) seconds, so
/// slow motion and a paused game do not stretch them, as a network would not; showing hands the ad to
/// an AdPresenter (the game's own house ad for its skins, with a countdown and a close button). A
/// rewarded ad pays only when watched to the end. Every step goes to the trace as
/// {"type": "ad", "kind": "interstitial"|"rewarded", "event": "requested"|"loaded"|"failed"|"shown"|
/// "rewarded"|"closed"}, written when its callback is delivered ("requested" inside Load).
class LocalAdClient : public AdClient {
public:
    struct Settings {
        /// None: follow the command line (the run's --ads) at each load and show.
        std::optional<AdMode> mode;
        /// Real seconds from Load to the loaded (or failed) callback in "ok" and "fail-load" modes.
        double loadSeconds = 1.0;
        /// What "fail-load" answers: NoFill, NetworkError or InternalError.
        AdErrorCode loadFailure = AdErrorCode::NoFill;
        /// Countdowns of the presented ads, real seconds ("instant": none).
        double interstitialSeconds = 5.0;
        double rewardedSeconds = 10.0;
        std::string rewardType = "reward";
        double rewardAmount = 1;
    };

    LocalAdClient();
    /// `presenter` null: a HeadlessAdPresenter.
    explicit LocalAdClient(Settings settings, std::shared_ptr<AdPresenter> presenter = nullptr);

    /// "ok", "instant", "fail-load", "fail-show"; false for anything else.
    static bool ParseMode(const std::string& name, AdMode& mode);
    /// The mode loads and shows use now.
    AdMode mode() const;
    /// Live settings: changes apply to the next load or show.
    Settings& settings();
    void SetPresenter(std::shared_ptr<AdPresenter> presenter);
    std::shared_ptr<AdPresenter> presenter() const;
    bool IsInitialized() const;

    void Initialize(std::function<void()> onInitialized) override;
    void SetRequestConfiguration(const AdRequestConfiguration& configuration) override;
    AdRequestConfiguration requestConfiguration() const override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    std::shared_ptr<RewardedAd> CreateRewarded(const std::string& adUnitId) override;

    /// Shared by the client and its ads, so ads outliving the client keep working.
    struct Core;

private:
    std::shared_ptr<Core> _core;
};

} // namespace engine
