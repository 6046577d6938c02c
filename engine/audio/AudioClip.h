#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {
/// A sound held in memory: interleaved float samples in [-1, 1].
class AudioClip {
public:
    AudioClip() = default;
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples,
              bool loopable = false);

    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    /// Interleaved when channels > 1.
    std::vector<float> samples;
    /// Authored to repeat seamlessly (music); sources may still play it once.
    bool loopable = false;

    /// Frames (samples per channel).
    std::size_t FrameCount() const;
    /// Length in seconds.
    double Duration() const;
};
} // namespace engine
