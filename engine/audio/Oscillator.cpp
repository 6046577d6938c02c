#include "engine/audio/Oscillator.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Blocks are worked in chunks small enough to live on the stack.
constexpr std::size_t kChunk = 64;

// Only for x >= 0: truncation is the floor there, and compiles to one vector instruction.
inline float Fraction(float x) {
    return x - static_cast<float>(static_cast<int>(x));
}

// 1 or 0. Choices are made by multiplying with these: a select between two computed values would
// keep the compiler from vectorising (it may not evaluate both sides), a select of constants does not.
inline float Mask(bool condition) {
    return condition ? 1.0f : 0.0f;
}

// sin(2 pi p) for p in [0, 1): folded (with min and max) to a quarter cycle, then a ninth-order polynomial
// (error below 4e-6). Branch-free, so whole blocks vectorise.
inline float SinePoly(float p) {
    float x = p - 0.5f;
    x = std::max(std::min(x, 0.5f - x), -0.5f - x);
    const float t = 6.28318531f * x;
    const float t2 = t * t;
    const float s =
        t * (1.0f +
             t2 * (-1.0f / 6.0f + t2 * (1.0f / 120.0f + t2 * (-1.0f / 5040.0f + t2 * (1.0f / 362880.0f)))));
    return -s;
}

// polyBLEP: smooths the unit step of a naive wave at phase 0 (t is the phase since the step).
inline float Blep(float t, float dt, float invDt) {
    const float a = t * invDt;
    const float b = (t - 1.0f) * invDt;
    const float early = Mask(t < dt);
    const float late = Mask(t > 1.0f - dt) * (1.0f - early);
    return (a + a - a * a - 1.0f) * early + (b * b + b + b + 1.0f) * late;
}
} // namespace

Oscillator::Oscillator(SoundRecipe::Waveform wave, double duty, double phase)
    : _wave(wave), _duty(duty), _dcOffset(2.0 * duty - 1.0), _phase(phase - std::floor(phase)) {}

namespace {
// Writes (Replace) or adds one chunk of a wave from its phases.
template <bool Replace>
void Emit(SoundRecipe::Waveform wave, float* o, const float* phase, int n, float dt, float invDt, float duty,
          float dc, float gain, float gainStep) {
    auto put = [o](int i, float v) {
        if constexpr (Replace)
            o[i] = v;
        else
            o[i] += v;
    };
    switch (wave) {
    case SoundRecipe::Waveform::Sine:
        for (int i = 0; i < n; ++i)
            put(i, SinePoly(phase[i]) * (gain + gainStep * static_cast<float>(i)));
        break;
    case SoundRecipe::Waveform::Saw:
        for (int i = 0; i < n; ++i) {
            const float t = phase[i];
            put(i, (t + t - 1.0f - Blep(t, dt, invDt)) * (gain + gainStep * static_cast<float>(i)));
        }
        break;
    case SoundRecipe::Waveform::Square:
        for (int i = 0; i < n; ++i) {
            const float t = phase[i];
            const float high = Mask(t < duty);
            const float falling = t - duty + high;
            const float v = (high + high - 1.0f) + Blep(t, dt, invDt) - Blep(falling, dt, invDt);
            put(i, (v - dc) * (gain + gainStep * static_cast<float>(i)));
        }
        break;
    case SoundRecipe::Waveform::Triangle:
        for (int i = 0; i < n; ++i)
            put(i, (1.0f - 4.0f * std::fabs(phase[i] - 0.5f)) * (gain + gainStep * static_cast<float>(i)));
        break;
    case SoundRecipe::Waveform::Noise:
        break;
    }
}
} // namespace

void Oscillator::AddBlock(float* out, std::size_t count, double increment, float gain, float gainStep,
                          bool replace) {
    if (_wave == SoundRecipe::Waveform::Noise) return;
    const float dt = static_cast<float>(increment);
    const float invDt = dt > 0.0f ? 1.0f / dt : 0.0f;
    const float duty = static_cast<float>(_duty);
    const float dc = static_cast<float>(_dcOffset);
    float phase[kChunk];
    for (std::size_t begin = 0; begin < count; begin += kChunk) {
        const int n = static_cast<int>(std::min(kChunk, count - begin));
        // Each phase from the chunk's start, not from the previous sample: no carried dependency.
        const float start = static_cast<float>(_phase);
        for (int i = 0; i < n; ++i)
            phase[i] = Fraction(start + dt * static_cast<float>(i));
        if (replace)
            Emit<true>(_wave, out + begin, phase, n, dt, invDt, duty, dc, gain, gainStep);
        else
            Emit<false>(_wave, out + begin, phase, n, dt, invDt, duty, dc, gain, gainStep);
        gain += gainStep * static_cast<float>(n);
        _phase += increment * static_cast<double>(n);
        _phase -= std::floor(_phase);
    }
}

float Oscillator::Sine(double phase) {
    const double whole = static_cast<double>(static_cast<long long>(phase));
    const double fraction = phase - whole;
    return SinePoly(static_cast<float>(fraction < 0.0 ? fraction + 1.0 : fraction));
}
} // namespace engine
