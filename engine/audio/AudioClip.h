#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
/// A sound held in memory as 16-bit PCM, the way the mixer plays it and at half the memory of
/// floats.
class AudioClip {
public:
    AudioClip() = default;
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples,
              bool loopable = false);

    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    /// Interleaved when channels > 1; full scale is 32767.
    std::vector<std::int16_t> samples;
    /// Authored to repeat seamlessly (music); sources may still play it once.
    bool loopable = false;

    /// Frames (samples per channel).
    std::size_t FrameCount() const;
    /// Length in seconds.
    double Duration() const;
    /// Sample i as a float in [-1, 1].
    float Sample(std::size_t i) const { return static_cast<float>(samples[i]) * (1.0f / 32767.0f); }
};
} // namespace engine
