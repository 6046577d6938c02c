/*
 * Works out filter coefficients from cutoff, q and sample rate, which Process in the header then
 * applies to each sample.
 */
#include "engine/audio/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
void Biquad::Set(SoundRecipe::FilterType type, double cutoff, double q, double sampleRate) {
    // At 44100 Hz the top limit is 21609 Hz, which keeps w below pi and sin(w) above zero.
    const double f = std::clamp(cutoff, 5.0, sampleRate * 0.49);
    const double w = 2.0 * std::numbers::pi * f / sampleRate;
    const double cosW = std::cos(w);
    // The floor on q keeps the divisor away from zero.
    const double alpha = std::sin(w) / (2.0 * std::max(q, 0.05));
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
    switch (type) {
    case SoundRecipe::FilterType::LowPass:
        b0 = (1.0 - cosW) / 2.0;
        b1 = 1.0 - cosW;
        b2 = b0;
        break;
    case SoundRecipe::FilterType::HighPass:
        b0 = (1.0 + cosW) / 2.0;
        b1 = -(1.0 + cosW);
        b2 = b0;
        break;
    case SoundRecipe::FilterType::BandPass:
        // Peak gain of one at the centre, whatever the width.
        b0 = alpha;
        b1 = 0.0;
        b2 = -alpha;
        break;
    }
    const double a0 = 1.0 + alpha;
    // Dividing by a0 here makes its own coefficient 1, so Process never has to divide.
    _b0 = b0 / a0;
    _b1 = b1 / a0;
    _b2 = b2 / a0;
    _a1 = -2.0 * cosW / a0;
    _a2 = (1.0 - alpha) / a0;
}
} // namespace engine
