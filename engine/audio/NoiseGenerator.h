#pragma once

#include "engine/audio/SoundRecipe.h"

#include <cstddef>
#include <cstdint>

namespace engine {
/// Seeded noise: the same seed always gives the same samples, on every platform.
class NoiseGenerator {
public:
    NoiseGenerator(SoundRecipe::NoiseColour colour, std::uint32_t seed);

    /// Roughly within [-1, 1].
    float Next() {
        const float white = White();
        switch (_colour) {
        case SoundRecipe::NoiseColour::White:
            return white;
        case SoundRecipe::NoiseColour::Pink:
            // Three leaky integrators approximate a -3 dB/octave slope.
            _b0 = 0.99765f * _b0 + white * 0.0990460f;
            _b1 = 0.96300f * _b1 + white * 0.2965164f;
            _b2 = 0.57000f * _b2 + white * 1.0526913f;
            return (_b0 + _b1 + _b2 + white * 0.1848f) * 0.25f;
        case SoundRecipe::NoiseColour::Brown:
            _b0 = (_b0 + 0.02f * white) / 1.02f;
            return _b0 * 3.5f;
        }
        return white;
    }

    /// Adds (or with replace, writes) count samples into out, scaled by a gain that moves by
    /// gainStep per sample. Works on a copy of the state: out is float too, so the compiler would
    /// otherwise reload the state every sample.
    void AddBlock(float* out, std::size_t count, float gain, float gainStep, bool replace = false) {
        NoiseGenerator local = *this;
        if (replace) {
            for (std::size_t i = 0; i < count; ++i, gain += gainStep)
                out[i] = local.Next() * gain;
        } else if (_colour == SoundRecipe::NoiseColour::White) {
            for (std::size_t i = 0; i < count; ++i, gain += gainStep)
                out[i] += local.White() * gain;
        } else {
            for (std::size_t i = 0; i < count; ++i, gain += gainStep)
                out[i] += local.Next() * gain;
        }
        *this = local;
    }

    /// Uniform in [-1, 1).
    float White() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return static_cast<float>(_state >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }

    /// Uniform in [0, 1).
    double Uniform() { return (White() + 1.0f) * 0.5; }

private:
    SoundRecipe::NoiseColour _colour;
    std::uint32_t _state;
    float _b0 = 0.0f;
    float _b1 = 0.0f;
    float _b2 = 0.0f;
};
} // namespace engine
