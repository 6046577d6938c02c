#pragma once

#include "engine/services/FullScreenAd.h"

namespace engine {

/// An advertisement shown between levels.
class InterstitialAd : public FullScreenAd {
protected:
    explicit InterstitialAd(std::string adUnitId) : FullScreenAd(AdKind::Interstitial, std::move(adUnitId)) {}
};

} // namespace engine
