/*
 * Forwards to the current context, so a call acts on whichever context is current at that moment.
 */
#include "engine/app/Engine.h"

#include "engine/app/Context.h"

namespace engine {

void Engine::Frame(double realDelta) {
    Context::Current().Frame(realDelta);
}

bool Engine::IsRendering() {
    return RunState::Get().rendering;
}

void Engine::SetRendering(bool on) {
    RunState::Get().rendering = on;
}

void Engine::Reset() {
    Context::Current().Reset();
}

} // namespace engine
