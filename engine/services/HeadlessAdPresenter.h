#pragma once

#include "engine/services/AdPresenter.h"

#include <memory>

namespace engine {

/// Presents ads without a screen: an ad "shows" for its countdown of real (unscaled) time and then
/// closes as watched to the end, unless Close() ends it earlier.
class HeadlessAdPresenter : public AdPresenter {
public:
    HeadlessAdPresenter();
    /// A second show while one is up ends the first one, not watched.
    void Show(AdKind kind, double countdownSeconds, std::function<void(bool watchedToEnd)> onClosed) override;
    /// The user presses the close button now: watched to the end only if the countdown is over.
    void Close();
    bool showing() const;
    AdKind showingKind() const;
    int shownCount() const;

private:
    struct State;
    std::shared_ptr<State> _state;
};

} // namespace engine
