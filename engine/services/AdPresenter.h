#pragma once

#include "engine/services/FullScreenAd.h"

#include <functional>
#include <memory>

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

    /// The presenter new ad clients use while a window runs (the interface module installs one);
    /// without it, or without a window, ads are presented headless.
    using Factory = std::function<std::shared_ptr<AdPresenter>()>;
    static void SetWindowFactory(Factory factory);
    static std::shared_ptr<AdPresenter> CreateDefault();
};

} // namespace engine
