#pragma once

#include "engine/services/FullScreenAd.h"

#include <functional>

namespace engine {

/// Puts a full-screen advertisement in front of the game: the house ad for the game's own skins, a
/// countdown and a close button. The interface module draws it in windowed runs; HeadlessAdPresenter
/// stands in elsewhere.
class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    /// Shows the ad; `onClosed` runs once when it goes away, with true when the countdown of
    /// `countdownSeconds` (real time) ran out before the user closed it.
    virtual void Show(AdKind kind, double countdownSeconds,
                      std::function<void(bool watchedToEnd)> onClosed) = 0;
};

} // namespace engine
