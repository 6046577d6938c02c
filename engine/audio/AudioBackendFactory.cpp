#include "engine/audio/AudioBackendFactory.h"

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"

namespace engine {
std::unique_ptr<AudioBackend> AudioBackendFactory::Create(bool headless, std::string& error) {
    error.clear();
    if (!headless) {
        auto mixer = SdlMixerBackend::Open();
        if (mixer) return std::move(*mixer);
        error = mixer.GetError().message + "; sound is off for this run";
    }
    return std::make_unique<NullAudioBackend>();
}
} // namespace engine
