#pragma once

#include "engine/services/FullScreenAd.h"

namespace engine {

/// An advertisement the user chooses to watch for a reward.
class RewardedAd : public FullScreenAd {
public:
    /// The user watched to the end; comes before closed.
    Callback onUserEarnedReward;

protected:
    explicit RewardedAd(std::string adUnitId) : FullScreenAd(AdKind::Rewarded, std::move(adUnitId)) {}
};

} // namespace engine
