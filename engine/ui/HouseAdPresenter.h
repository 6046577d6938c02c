#pragma once

#include "engine/services/AdPresenter.h"

namespace engine {

/// The local ad network's full-screen house ad for the game's own skins, drawn with the interface:
/// a backdrop, the offer, a countdown and a close button that works once the countdown is over.
class HouseAdPresenter : public AdPresenter {
public:
    void Show(AdKind kind, double countdownSeconds, std::function<void(bool watchedToEnd)> onClosed) override;
};

} // namespace engine
