#pragma once

#include "engine/audio/SoundRecipe.h"

namespace engine {
/// Second-order filter (audio-EQ cookbook), transposed direct form II.
class Biquad {
public:
    /// Sets the response; keeps the state so cutoff sweeps stay smooth. Cutoff is clamped below Nyquist.
    void Set(SoundRecipe::FilterType type, double cutoff, double q, double sampleRate);
    void Reset() { _z1 = _z2 = 0.0; }

    float Process(float in) {
        const double x = in;
        const double y = _b0 * x + _z1;
        _z1 = _b1 * x - _a1 * y + _z2;
        _z2 = _b2 * x - _a2 * y;
        return static_cast<float>(y);
    }

private:
    double _b0 = 1.0, _b1 = 0.0, _b2 = 0.0, _a1 = 0.0, _a2 = 0.0;
    double _z1 = 0.0, _z2 = 0.0;
};
} // namespace engine
