/*
 * Holds a clip's samples either directly or through a shared Deferred block whose maker runs on
 * the first call to Samples. A null _deferred marks the direct kind, and Samples and FrameCount
 * branch on it.
 */
#include "engine/audio/AudioClip.h"

#include <utility>

namespace engine {
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples,
                     bool loopable)
    : name(std::move(name)), sampleRate(sampleRate), channels(channels), loopable(loopable),
      _samples(std::move(samples)) {}

AudioClip::AudioClip(std::string name, int sampleRate, std::size_t plannedFrames, bool loopable, Maker make)
    : name(std::move(name)), sampleRate(sampleRate), channels(1), loopable(loopable),
      _deferred(std::make_shared<Deferred>()) {
    _deferred->make = std::move(make);
    _deferred->plannedFrames = plannedFrames;
}

const std::vector<std::int16_t>& AudioClip::Samples() const {
    if (!_deferred) return _samples;
    if (!_deferred->made) {
        // Marked first, so a maker that throws is not run again on every play.
        _deferred->made = true;
        // Moved out so that the maker and what it captured are freed after this call; if it
        // throws, later calls return the empty samples.
        Maker make = std::move(_deferred->make);
        if (make) _deferred->samples = make();
    }
    return _deferred->samples;
}

std::size_t AudioClip::FrameCount() const {
    if (channels <= 0) return 0;
    // The length can change once Samples has run, so do not keep it across that call.
    if (_deferred && !_deferred->made) return _deferred->plannedFrames;
    const std::size_t count = _deferred ? _deferred->samples.size() : _samples.size();
    return count / static_cast<std::size_t>(channels);
}

double AudioClip::Duration() const {
    return sampleRate > 0 ? static_cast<double>(FrameCount()) / sampleRate : 0.0;
}
} // namespace engine
