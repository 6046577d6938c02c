#pragma once

#include "engine/audio/SoundRecipe.h"

namespace engine {
/// Second-order filter (audio-EQ cookbook), direct form I: its feedback path is one multiply and
/// one add long, the shortest chain a recursive filter can have.
class Biquad {
public:
    /// Sets the response; keeps the state so cutoff sweeps stay smooth. Cutoff is clamped below Nyquist.
    void Set(SoundRecipe::FilterType type, double cutoff, double q, double sampleRate);
    void Reset() { _x1 = _x2 = _y1 = _y2 = 0.0; }

    float Process(float in) {
        const double x = in;
        const double y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a2 * _y2 - _a1 * _y1;
        _x2 = _x1;
        _x1 = x;
        _y2 = _y1;
        _y1 = y;
        return static_cast<float>(y);
    }

private:
    double _b0 = 1.0, _b1 = 0.0, _b2 = 0.0, _a1 = 0.0, _a2 = 0.0;
    double _x1 = 0.0, _x2 = 0.0, _y1 = 0.0, _y2 = 0.0;
};
} // namespace engine
