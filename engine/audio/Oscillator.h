#pragma once

#include "engine/audio/SoundRecipe.h"

#include <cstddef>

namespace engine {
/// A band-limited (polyBLEP) periodic oscillator. Noise is NoiseGenerator's job.
class Oscillator {
public:
    explicit Oscillator(SoundRecipe::Waveform wave, double duty = 0.5, double phase = 0.0);

    /// The next sample; increment is the frequency divided by the sample rate.
    float Next(double increment) {
        const double t = _phase;
        float value = 0.0f;
        switch (_wave) {
        case SoundRecipe::Waveform::Sine:
            value = Sine(t);
            break;
        case SoundRecipe::Waveform::Saw:
            value = static_cast<float>(2.0 * t - 1.0 - Blep(t, increment));
            break;
        case SoundRecipe::Waveform::Square: {
            double v = t < _duty ? 1.0 : -1.0;
            v += Blep(t, increment);
            double falling = t - _duty;
            if (falling < 0.0) falling += 1.0;
            v -= Blep(falling, increment);
            value = static_cast<float>(v - _dcOffset);
            break;
        }
        case SoundRecipe::Waveform::Triangle:
            value = static_cast<float>(t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t);
            break;
        case SoundRecipe::Waveform::Noise:
            break;
        }
        _phase += increment;
        if (_phase >= 1.0) _phase -= static_cast<int>(_phase);
        return value;
    }

    /// Adds count samples at a fixed increment into out, scaled by a gain that moves by gainStep
    /// per sample. Much cheaper than calling Next in a loop: the wave is chosen once per block.
    void AddBlock(float* out, std::size_t count, double increment, float gain, float gainStep);

    /// sin(2 pi phase) from a table; phase in [0, 1).
    static float Sine(double phase);

private:
    // Smooths a step of the naive wave at phase 0 (t is the phase since the step).
    static double Blep(double t, double dt) {
        if (dt <= 0.0) return 0.0;
        if (t < dt) {
            const double x = t / dt;
            return x + x - x * x - 1.0;
        }
        if (t > 1.0 - dt) {
            const double x = (t - 1.0) / dt;
            return x * x + x + x + 1.0;
        }
        return 0.0;
    }

    SoundRecipe::Waveform _wave;
    double _duty;
    double _dcOffset;
    double _phase;
};
} // namespace engine
