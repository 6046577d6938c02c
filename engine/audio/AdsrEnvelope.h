#pragma once

#include "engine/audio/SoundRecipe.h"

#include <cstddef>

namespace engine {
/// Attack, decay, sustain, release over a known gate: the release starts when the gate closes
/// (from whatever level was reached) and ends exactly at gate + release, at zero.
class AdsrEnvelope {
public:
    AdsrEnvelope(const SoundRecipe::Envelope& shape, std::size_t gateSamples, int sampleRate);

    /// Samples until the envelope is silent for good.
    std::size_t Length() const { return _gate + _release; }
    /// The level at sample index (0 from Length() on).
    float LevelAt(std::size_t index) const;
    /// Multiplies out[0..count) by the envelope from its start.
    void Apply(float* out, std::size_t count) const;

private:
    float GateLevel(std::size_t index) const;
    float Shape(float from, float to, float p) const {
        if (_exponential) {
            const float q = 1.0f - p;
            return to + (from - to) * q * q * q;
        }
        return from + (to - from) * p;
    }

    std::size_t _attack;
    std::size_t _decay;
    std::size_t _release;
    std::size_t _gate;
    float _sustain;
    bool _exponential;
};
} // namespace engine
