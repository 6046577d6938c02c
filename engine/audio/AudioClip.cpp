#include "engine/audio/AudioClip.h"

#include <utility>

namespace engine {
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples,
                     bool loopable)
    : name(std::move(name)), sampleRate(sampleRate), channels(channels), samples(std::move(samples)),
      loopable(loopable) {}

std::size_t AudioClip::FrameCount() const {
    return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
}

double AudioClip::Duration() const {
    return sampleRate > 0 ? static_cast<double>(FrameCount()) / sampleRate : 0.0;
}
} // namespace engine
