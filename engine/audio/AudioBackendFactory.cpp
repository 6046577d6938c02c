#include "engine/audio/AudioBackendFactory.h"

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"

namespace engine {
std::unique_ptr<AudioBackend> AudioBackendFactory::Create(bool headless, std::string& error) {
    error.clear();
    if (!headless) {
        if (auto mixer = SdlMixerBackend::Open(error)) return mixer;
        error += "; sound is off for this run";
    }
    return std::make_unique<NullAudioBackend>();
}
} // namespace engine
