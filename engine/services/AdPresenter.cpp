/*
 * Picks the presenter for full-screen ads: one from the registered window factory when the run
 * renders, otherwise a headless one.
 */
#include "engine/services/AdPresenter.h"

#include "engine/core/RunState.h"
#include "engine/services/HeadlessAdPresenter.h"

namespace engine {

namespace {
AdPresenter::Factory& WindowFactory() {
    static AdPresenter::Factory f;
    return f;
}
} // namespace

void AdPresenter::SetWindowFactory(Factory factory) {
    WindowFactory() = std::move(factory);
}

std::shared_ptr<AdPresenter> AdPresenter::CreateDefault() {
    // A factory may also return null, which falls through to headless.
    if (RunState::Get().rendering && WindowFactory())
        if (auto p = WindowFactory()()) return p;
    return std::make_shared<HeadlessAdPresenter>();
}

} // namespace engine
