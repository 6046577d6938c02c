#include "engine/audio/AudioBackendFactory.h"

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"

#ifndef __EMSCRIPTEN__
#include <SDL.h>

#include <future>
#endif

namespace engine {
namespace {
struct Opened {
    std::unique_ptr<SdlMixerBackend> mixer;
    std::string error;
};

Opened OpenMixer() {
    Opened o;
    auto mixer = SdlMixerBackend::Open();
    if (mixer)
        o.mixer = std::move(*mixer);
    else
        o.error = mixer.GetError().message;
    return o;
}

#ifndef __EMSCRIPTEN__
// Process-wide like the device itself: one opening at a time, taken by the next Create.
std::future<Opened>& Pending() {
    static std::future<Opened> f;
    return f;
}
#endif
} // namespace

std::unique_ptr<AudioBackend> AudioBackendFactory::Create(bool headless, std::string& error) {
    error.clear();
    if (!headless) {
#ifdef __EMSCRIPTEN__
        Opened o = OpenMixer();
#else
        Opened o = Pending().valid() ? Pending().get() : OpenMixer();
#endif
        if (o.mixer) return std::move(o.mixer);
        error = o.error + "; sound is off for this run";
    }
    return std::make_unique<NullAudioBackend>();
}

void AudioBackendFactory::OpenDeviceInBackground() {
#ifndef __EMSCRIPTEN__
    if (!Pending().valid())
        Pending() = std::async(std::launch::async, [] {
            Opened o = OpenMixer();
            SDL_TLSCleanup(); // SDL keeps per-thread state (its error text) for threads it did not make
            return o;
        });
#endif
}

void AudioBackendFactory::ForgetBackgroundOpen() {
#ifndef __EMSCRIPTEN__
    if (Pending().valid()) Pending().get(); // the mixer it opened, if any, closes here
#endif
}
} // namespace engine
