#include "engine/audio/AdsrEnvelope.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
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
    if (i < _attack) return static_cast<float>(i + 1) / static_cast<float>(_attack);
    if (i < _attack + _decay)
        return Shape(1.0f, _sustain, static_cast<float>(i - _attack + 1) / static_cast<float>(_decay));
    return _sustain;
}

float AdsrEnvelope::LevelAt(std::size_t i) const {
    if (i < _gate) return GateLevel(i);
    if (i >= _gate + _release) return 0.0f;
    const float held = _gate > 0 ? GateLevel(_gate - 1) : 0.0f;
    return Shape(held, 0.0f, static_cast<float>(i - _gate + 1) / static_cast<float>(_release));
}

void AdsrEnvelope::Apply(float* out, std::size_t count) const {
    // Segment by segment, so the inner loops carry no branches.
    const std::size_t attackEnd = std::min({_attack, _gate, count});
    const float attackStep = _attack > 0 ? 1.0f / static_cast<float>(_attack) : 0.0f;
    for (std::size_t i = 0; i < attackEnd; ++i)
        out[i] *= static_cast<float>(i + 1) * attackStep;

    const std::size_t decayEnd = std::min({_attack + _decay, _gate, count});
    const float decayStep = _decay > 0 ? 1.0f / static_cast<float>(_decay) : 0.0f;
    for (std::size_t i = attackEnd; i < decayEnd; ++i)
        out[i] *= Shape(1.0f, _sustain, static_cast<float>(i - _attack + 1) * decayStep);

    const std::size_t sustainEnd = std::min(_gate, count);
    for (std::size_t i = decayEnd; i < sustainEnd; ++i)
        out[i] *= _sustain;

    const std::size_t releaseEnd = std::min(_gate + _release, count);
    const float held = _gate > 0 ? GateLevel(_gate - 1) : 0.0f;
    const float releaseStep = 1.0f / static_cast<float>(_release);
    for (std::size_t i = sustainEnd; i < releaseEnd; ++i)
        out[i] *= Shape(held, 0.0f, static_cast<float>(i - _gate + 1) * releaseStep);

    for (std::size_t i = releaseEnd; i < count; ++i)
        out[i] = 0.0f;
}
} // namespace engine
