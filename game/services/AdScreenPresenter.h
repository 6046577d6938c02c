#pragma once

#include "engine/services/AdPresenter.h"

namespace Vantoro {

/// The local ad network's full-screen ad, drawn by the game's interface: an opaque screen with the
/// house offer, a countdown with its bar and a close button. An interstitial can be closed once its
/// countdown is over; a rewarded ad can be closed at any time, but pays only when watched to the end.
class AdScreenPresenter : public engine::AdPresenter {
public:
    void Show(engine::AdKind kind, double countdownSeconds,
              std::function<void(bool watchedToEnd)> onClosed) override;
    /// Makes windowed runs present ads with this screen (the ad manager calls it before the client is
    /// made).
    static void Install();
    /// What the countdown line says with `secondsLeft` to go.
    static std::string CountdownText(engine::AdKind kind, double secondsLeft);
};

} // namespace Vantoro
