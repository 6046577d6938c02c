#include "engine/audio/Oscillator.h"

#include <array>
#include <cmath>
#include <numbers>

namespace engine {
namespace {
constexpr int kTableSize = 4096;

struct SineTable {
    std::array<float, kTableSize + 1> values{};
    SineTable() {
        for (int i = 0; i <= kTableSize; ++i)
            values[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / kTableSize));
    }
};
// Built before main, so lookups need no guard.
const SineTable gSine;
} // namespace

Oscillator::Oscillator(SoundRecipe::Waveform wave, double duty, double phase)
    : _wave(wave), _duty(duty), _dcOffset(2.0 * duty - 1.0), _phase(phase - std::floor(phase)) {}

void Oscillator::AddBlock(float* out, std::size_t count, double increment, float gain, float gainStep) {
    double phase = _phase;
    auto advance = [&phase, increment] {
        phase += increment;
        if (phase >= 1.0) phase -= 1.0;
    };
    switch (_wave) {
    case SoundRecipe::Waveform::Sine:
        for (std::size_t i = 0; i < count; ++i, gain += gainStep) {
            out[i] += Sine(phase) * gain;
            advance();
        }
        break;
    case SoundRecipe::Waveform::Saw:
        for (std::size_t i = 0; i < count; ++i, gain += gainStep) {
            out[i] += static_cast<float>(2.0 * phase - 1.0 - Blep(phase, increment)) * gain;
            advance();
        }
        break;
    case SoundRecipe::Waveform::Square:
        for (std::size_t i = 0; i < count; ++i, gain += gainStep) {
            double falling = phase - _duty;
            if (falling < 0.0) falling += 1.0;
            const double v = (phase < _duty ? 1.0 : -1.0) + Blep(phase, increment) - Blep(falling, increment);
            out[i] += static_cast<float>(v - _dcOffset) * gain;
            advance();
        }
        break;
    case SoundRecipe::Waveform::Triangle:
        for (std::size_t i = 0; i < count; ++i, gain += gainStep) {
            out[i] += static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase) * gain;
            advance();
        }
        break;
    case SoundRecipe::Waveform::Noise:
        break;
    }
    // An increment of a whole cycle or more (only from extreme sweeps) must still leave [0, 1).
    _phase = phase - std::floor(phase);
}

float Oscillator::Sine(double phase) {
    const auto& table = gSine.values;
    const double position = phase * kTableSize;
    const int whole = static_cast<int>(position);
    const int index = whole & (kTableSize - 1);
    const float fraction = static_cast<float>(position - whole);
    return table[index] + (table[index + 1] - table[index]) * fraction;
}
} // namespace engine
