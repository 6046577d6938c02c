/*
 * Holds one show at a time in a State that queued timers can refer to. Show sets it up and queues
 * its end on MainThreadQueue; the timer, Close or a further Show then ends it through Finish.
 */
#include "engine/services/HeadlessAdPresenter.h"

#include "engine/core/Time.h"
#include "engine/services/MainThreadQueue.h"

#include <cstdint>

namespace engine {

struct HeadlessAdPresenter::State {
    bool showing = false;
    AdKind kind = AdKind::Interstitial;
    uint64_t showId = 0;
    double endTime = 0;
    int shown = 0;
    std::function<void(bool)> onClosed;

    // The callback is moved out and the state cleared before the call, so a callback that starts
    // another show does not have it wiped afterwards.
    void Finish(bool watched) {
        auto done = std::move(onClosed);
        onClosed = nullptr;
        showing = false;
        if (done) done(watched);
    }
};

HeadlessAdPresenter::HeadlessAdPresenter() : _state(std::make_shared<State>()) {}

void HeadlessAdPresenter::Show(AdKind kind, double countdownSeconds, std::function<void(bool)> onClosed) {
    if (_state->showing) _state->Finish(false);
    if (countdownSeconds < 0) countdownSeconds = 0;
    auto& s = *_state;
    s.showing = true;
    s.kind = kind;
    s.endTime = Time::unscaledTimeAsDouble() + countdownSeconds;
    s.onClosed = std::move(onClosed);
    ++s.shown;
    uint64_t id = ++s.showId;
    std::weak_ptr<State> weak = _state;
    MainThreadQueue::PostAfter(countdownSeconds, [weak, id] {
        // A show closed early leaves its timer queued: if show 1 is closed and show 2 starts, the
        // old timer holds id 1, finds showId 2 and does nothing.
        auto state = weak.lock();
        if (state && state->showing && state->showId == id) state->Finish(true);
    });
}

void HeadlessAdPresenter::Close() {
    if (!_state->showing) return;
    _state->Finish(Time::unscaledTimeAsDouble() + 1e-9 >= _state->endTime);
}

bool HeadlessAdPresenter::showing() const {
    return _state->showing;
}

AdKind HeadlessAdPresenter::showingKind() const {
    return _state->kind;
}

int HeadlessAdPresenter::shownCount() const {
    return _state->shown;
}

} // namespace engine
