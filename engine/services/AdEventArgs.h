#pragma once

#include <string>

namespace engine {

class FullScreenAd;

/// Why a load or a show failed.
enum class AdErrorCode { None, InternalError, InvalidRequest, NetworkError, NoFill, NotReady, ShowFailed };

/// What an ad event carries: the ad it concerns, the failure (load and show failures) and the reward
/// (user earned reward).
struct AdEventArgs {
    FullScreenAd* sender = nullptr;
    AdErrorCode error = AdErrorCode::None;
    std::string message;
    std::string rewardType;
    double rewardAmount = 0;
};

} // namespace engine
