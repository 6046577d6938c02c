#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
/// A sound held in memory as 16-bit PCM, the way the mixer plays it and at half the memory of
/// floats. A clip made from a recipe is deferred: its samples are made the first time something
/// asks for them (the mixer playing it, a tool measuring it), so runs that only record sound
/// requests never synthesise anything. Copies share one set of samples, made once. Main thread only.
class AudioClip {
public:
    /// Makes a deferred clip's samples.
    using Maker = std::function<std::vector<std::int16_t>()>;

    AudioClip() = default;
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples,
              bool loopable = false);
    /// A mono clip whose samples `make` gives on first use; until then it is `plannedFrames` long.
    AudioClip(std::string name, int sampleRate, std::size_t plannedFrames, bool loopable, Maker make);

    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    /// Authored to repeat seamlessly (music); sources may still play it once.
    bool loopable = false;

    /// Interleaved when channels > 1; full scale is 32767. Makes a deferred clip's samples.
    const std::vector<std::int16_t>& Samples() const;
    /// Whether the samples exist yet (always, for a clip made from samples).
    bool Made() const { return !_deferred || _deferred->made; }

    /// Frames (samples per channel). Never makes samples: a deferred clip not yet made gives its
    /// planned length, which its samples may undercut where a one-off's tail has died away.
    std::size_t FrameCount() const;
    /// Length in seconds, with FrameCount's caveat.
    double Duration() const;
    /// Sample i as a float in [-1, 1].
    float Sample(std::size_t i) const { return static_cast<float>(Samples()[i]) * (1.0f / 32767.0f); }

private:
    struct Deferred {
        Maker make;
        std::size_t plannedFrames = 0;
        bool made = false;
        std::vector<std::int16_t> samples;
    };

    std::vector<std::int16_t> _samples;
    std::shared_ptr<Deferred> _deferred;
};
} // namespace engine
