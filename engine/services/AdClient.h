#pragma once

#include "engine/core/ContextSlot.h"
#include "engine/services/AdRequestConfiguration.h"
#include "engine/services/InterstitialAd.h"
#include "engine/services/RewardedAd.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

/// The ad network as the game sees it. Every callback arrives on the main thread at the start of a
/// later frame, never inside the call that started the work.
class AdClient {
public:
    virtual ~AdClient() = default;

    /// Starts the network; `onInitialized` runs once it is ready.
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    /// Applies to every request made afterwards.
    virtual void SetRequestConfiguration(const AdRequestConfiguration& configuration) = 0;
    virtual AdRequestConfiguration requestConfiguration() const = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewarded(const std::string& adUnitId) = 0;

    /// The installed client: a LocalAdClient following --ads unless another was set. Reinstated when
    /// the world is emptied.
    static AdClient& Get();
    static void Set(std::shared_ptr<AdClient> client);
    static void Reset();
    /// A fresh network for a new context.
    static ModuleState NewState();
};

} // namespace engine
