/*
 * Shapes loudness over time with attack, decay, sustain and release gains worked out from sample
 * counts. The constructor turns seconds into samples once; LevelAt then answers for a single
 * index, while Apply scales a whole buffer in place. Both use the same formulas, so a change to
 * one has to be made in the other.
 */
#include "engine/audio/AdsrEnvelope.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Rounds to the nearest sample, so 0.01 s at 44100 Hz gives 441; zero or negative times give 0,
// which drops the stage.
std::size_t ToSamples(double seconds, int sampleRate) {
    return seconds > 0.0 ? static_cast<std::size_t>(std::llround(seconds * sampleRate)) : 0;
}
} // namespace

AdsrEnvelope::AdsrEnvelope(const SoundRecipe::Envelope& shape, std::size_t gateSamples, int sampleRate)
    : _attack(ToSamples(shape.attack, sampleRate)), _decay(ToSamples(shape.decay, sampleRate)),
      _release(ToSamples(shape.release, sampleRate)), _gate(gateSamples),
      _sustain(static_cast<float>(shape.sustain)),
      _exponential(shape.curve == SoundRecipe::Curve::Exponential) {
    // A release of zero would end on a step; one sample is the shortest honest fade.
    if (_release == 0) _release = 1;
}

float AdsrEnvelope::GateLevel(std::size_t i) const {
    // Counts from i + 1, so an attack of 4 samples gives 0.25, 0.5, 0.75, 1 and ends on full
    // level.
    if (i < _attack) return static_cast<float>(i + 1) / static_cast<float>(_attack);
    if (i < _attack + _decay)
        return Shape(1.0f, _sustain, static_cast<float>(i - _attack + 1) / static_cast<float>(_decay));
    return _sustain;
}

float AdsrEnvelope::LevelAt(std::size_t i) const {
    if (i < _gate) return GateLevel(i);
    if (i >= _gate + _release) return 0.0f;
    // A gate that closes during attack or decay releases from the level reached, not from sustain;
    // an empty gate makes the whole release silent.
    const float held = _gate > 0 ? GateLevel(_gate - 1) : 0.0f;
    return Shape(held, 0.0f, static_cast<float>(i - _gate + 1) / static_cast<float>(_release));
}

void AdsrEnvelope::Apply(float* out, std::size_t count) const {
    // Segment by segment with int counters, so the inner loops carry no branches and vectorise.
    auto segment = [out](std::size_t from, std::size_t to, auto level) {
        const int n = static_cast<int>(to > from ? to - from : 0);
        float* o = out + from;
        for (int i = 0; i < n; ++i)
            o[i] *= level(static_cast<float>(i));
    };
    const std::size_t attackEnd = std::min({_attack, _gate, count});
    const float attackStep = _attack > 0 ? 1.0f / static_cast<float>(_attack) : 0.0f;
    segment(0, attackEnd, [=](float i) { return (i + 1.0f) * attackStep; });

    const std::size_t decayEnd = std::max(attackEnd, std::min({_attack + _decay, _gate, count}));
    const float decayStep = _decay > 0 ? 1.0f / static_cast<float>(_decay) : 0.0f;
    // This is 1 whenever the decay has samples to scale. If the gate or buffer ends inside the
    // attack, the unsigned subtraction wraps, but the segment is then empty and the value goes
    // unused.
    const float decayFirst = static_cast<float>(attackEnd - _attack + 1);
    // Values, not members, in the loops: out is float too, so members would be reloaded each sample.
    const float sustainLevel = _sustain;
    const bool exponential = _exponential;
    auto shape = [exponential](float from, float to, float p) {
        const float q = 1.0f - p;
        // The cube falls fast at first: from 1 to 0.2 at p = 0.5 gives 0.2 + 0.8 * 0.125 = 0.3,
        // where the straight line gives 0.6.
        return exponential ? to + (from - to) * q * q * q : from + (to - from) * p;
    };
    segment(attackEnd, decayEnd,
            [=](float i) { return shape(1.0f, sustainLevel, (i + decayFirst) * decayStep); });

    const std::size_t sustainEnd = std::max(decayEnd, std::min(_gate, count));
    const float sustain = _sustain;
    segment(decayEnd, sustainEnd, [=](float) { return sustain; });

    const std::size_t releaseEnd = std::max(sustainEnd, std::min(_gate + _release, count));
    const float held = _gate > 0 ? GateLevel(_gate - 1) : 0.0f;
    const float releaseStep = 1.0f / static_cast<float>(_release);
    const float releaseFirst = static_cast<float>(sustainEnd - _gate + 1);
    segment(sustainEnd, releaseEnd,
            [=](float i) { return shape(held, 0.0f, (i + releaseFirst) * releaseStep); });

    for (std::size_t i = releaseEnd; i < count; ++i)
        out[i] = 0.0f;
}
} // namespace engine
