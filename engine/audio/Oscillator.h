#pragma once

#include "engine/audio/SoundRecipe.h"

#include <cstddef>

namespace engine {
/// A band-limited (polyBLEP) periodic oscillator, worked in blocks. Noise is NoiseGenerator's job.
class Oscillator {
public:
    explicit Oscillator(SoundRecipe::Waveform wave, double duty = 0.5, double phase = 0.0);

    /// Adds count samples at a fixed increment (frequency / sample rate) into out, scaled by a gain
    /// that moves by gainStep per sample; with replace, writes them instead.
    void AddBlock(float* out, std::size_t count, double increment, float gain, float gainStep,
                  bool replace = false);

    /// sin(2 pi phase), accurate to 4e-6.
    static float Sine(double phase);

private:
    SoundRecipe::Waveform _wave;
    double _duty;
    double _dcOffset;
    double _phase;
};
} // namespace engine
