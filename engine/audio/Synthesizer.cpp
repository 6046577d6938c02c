#include "engine/audio/Synthesizer.h"

#include "engine/audio/AdsrEnvelope.h"
#include "engine/audio/Biquad.h"
#include "engine/audio/NoiseGenerator.h"
#include "engine/audio/Oscillator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace engine {
namespace {
using Recipe = SoundRecipe;
using Buffer = std::vector<float>;

std::size_t Samples(double seconds, int sampleRate) {
    return seconds > 0.0 ? static_cast<std::size_t>(std::llround(seconds * sampleRate)) : 0;
}

// Cutoff sweeps recompute coefficients this often; fine enough to be inaudible.
constexpr std::size_t kFilterBlock = 64;
// Vibrato and tremolo are worked out once per this many samples (about 2.8 kHz).
constexpr std::size_t kControlBlock = 16;

// Local copies let the compiler keep every stage's state in registers.
template <std::size_t N> void RunChain(Biquad* chain, float* samples, std::size_t count) {
    std::array<Biquad, N> local;
    for (std::size_t k = 0; k < N; ++k)
        local[k] = chain[k];
    for (std::size_t j = 0; j < count; ++j) {
        float x = samples[j];
        for (std::size_t k = 0; k < N; ++k)
            x = local[k].Process(x);
        samples[j] = x;
    }
    for (std::size_t k = 0; k < N; ++k)
        chain[k] = local[k];
}

// Runs the whole chain in one pass: the stages' recursions overlap instead of waiting on each other.
void ApplyFilters(const std::vector<Recipe::Filter>& filters, Buffer& buffer, std::size_t sweepLength,
                  int sampleRate) {
    if (filters.empty()) return;
    const std::size_t stages = filters.size();
    std::vector<Biquad> chain(stages);
    std::vector<double> sweep(stages, 0.0);
    bool sweeping = false;
    for (std::size_t k = 0; k < stages; ++k) {
        chain[k].Set(filters[k].type, filters[k].cutoff, filters[k].q, sampleRate);
        if (filters[k].cutoffEnd && sweepLength > 0) {
            sweep[k] = std::log(*filters[k].cutoffEnd / filters[k].cutoff);
            sweeping = true;
        }
    }
    for (std::size_t i = 0; i < buffer.size(); i += kFilterBlock) {
        if (sweeping && i > 0 && i <= sweepLength + kFilterBlock) {
            const double p = std::min(1.0, static_cast<double>(i) / static_cast<double>(sweepLength));
            for (std::size_t k = 0; k < stages; ++k)
                if (sweep[k] != 0.0)
                    chain[k].Set(filters[k].type, filters[k].cutoff * std::exp(sweep[k] * p), filters[k].q,
                                 sampleRate);
        }
        const std::size_t end = std::min(buffer.size(), i + kFilterBlock);
        switch (stages) {
        case 1:
            RunChain<1>(chain.data(), buffer.data() + i, end - i);
            break;
        case 2:
            RunChain<2>(chain.data(), buffer.data() + i, end - i);
            break;
        case 3:
            RunChain<3>(chain.data(), buffer.data() + i, end - i);
            break;
        default:
            for (std::size_t j = i; j < end; ++j) {
                float x = buffer[j];
                for (Biquad& stage : chain)
                    x = stage.Process(x);
                buffer[j] = x;
            }
        }
    }
}

struct VoiceParams {
    double frequency = 0.0;
    std::size_t gate = 0;
    std::uint32_t seed = 1;
    double phase = 0.0;
};

// Renders one voice: oscillator (with pitch sweep, vibrato, tremolo) -> filters -> envelope -> drive.
Buffer RenderVoice(const Recipe::Voice& voice, const VoiceParams& params, int sampleRate) {
    const std::size_t length = AdsrEnvelope(voice.envelope, params.gate, sampleRate).Length();
    Buffer out(length, 0.0f);
    if (length == 0) return out;

    const double invRate = 1.0 / sampleRate;
    const bool noise = voice.wave == Recipe::Waveform::Noise;
    const int copies = noise ? 1 : voice.unison.voices;
    const float copyGain = static_cast<float>(1.0 / std::sqrt(static_cast<double>(copies)));

    double sweepEnd = params.frequency;
    std::size_t sweepSamples = length;
    if (voice.sweep) {
        sweepEnd =
            voice.sweep->to ? *voice.sweep->to : params.frequency * std::exp2(voice.sweep->semitones / 12.0);
        if (voice.sweep->time > 0.0)
            sweepSamples = std::max<std::size_t>(1, Samples(voice.sweep->time, sampleRate));
    }
    const bool exponentialSweep = !voice.sweep || voice.sweep->curve == Recipe::Curve::Exponential;
    const double vibratoIncrement = voice.vibrato.rate * invRate;
    const double vibratoFade = voice.vibrato.fadeIn * sampleRate;
    const double tremoloIncrement = voice.tremolo.rate * invRate;
    const double tremoloFade = voice.tremolo.fadeIn * sampleRate;

    for (int c = 0; c < copies; ++c) {
        const double detuneCents =
            copies > 1 ? voice.unison.detune * (static_cast<double>(c) / (copies - 1) - 0.5) : 0.0;
        const double detune = std::exp2(detuneCents / 1200.0);
        Oscillator oscillator(voice.wave, voice.duty, params.phase + 0.37 * c);
        NoiseGenerator noiseSource(voice.noise, params.seed + static_cast<std::uint32_t>(c) * 7919u);

        double frequency = params.frequency * detune;
        const double target = sweepEnd * detune;
        double step = 0.0;
        if (voice.sweep) {
            step = exponentialSweep ? std::pow(target / frequency, 1.0 / static_cast<double>(sweepSamples))
                                    : (target - frequency) / static_cast<double>(sweepSamples);
        }
        const double blockStep = exponentialSweep ? std::pow(step, static_cast<double>(kControlBlock))
                                                  : step * static_cast<double>(kControlBlock);
        double vibratoPhase = 0.0;
        double tremoloPhase = 0.0;
        auto tremoloAt = [&](std::size_t i) {
            double depth = voice.tremolo.depth;
            if (tremoloFade > 0.0 && i < tremoloFade) depth *= i / tremoloFade;
            double phase = tremoloPhase + tremoloIncrement * static_cast<double>(i);
            phase -= std::floor(phase);
            return static_cast<float>(1.0 - depth * (0.5 + 0.5 * Oscillator::Sine(phase)));
        };
        // Modulation runs at a control rate; the tremolo is interpolated so it never steps.
        for (std::size_t block = 0; block < length; block += kControlBlock) {
            const std::size_t end = std::min(length, block + kControlBlock);
            double bend = 1.0;
            if (voice.vibrato.depth > 0.0) {
                double depth = voice.vibrato.depth;
                if (vibratoFade > 0.0 && block < vibratoFade) depth *= block / vibratoFade;
                bend = std::exp2(depth * Oscillator::Sine(vibratoPhase) / 1200.0);
                vibratoPhase += vibratoIncrement * kControlBlock;
                vibratoPhase -= std::floor(vibratoPhase);
            }
            float gain = copyGain;
            float gainStep = 0.0f;
            if (voice.tremolo.depth > 0.0) {
                const float a = tremoloAt(block);
                const float b = tremoloAt(end);
                gain = copyGain * a;
                gainStep = copyGain * (b - a) / static_cast<float>(end - block);
            }
            const std::size_t count = end - block;
            if (noise) {
                noiseSource.AddBlock(out.data() + block, count, gain, gainStep);
            } else {
                oscillator.AddBlock(out.data() + block, count, frequency * bend * invRate, gain, gainStep);
                // Sweeps move in control-rate steps too; the phase stays continuous, so no clicks.
                if (voice.sweep && block < sweepSamples) {
                    const std::size_t n = std::min(end, sweepSamples) - block;
                    if (n == kControlBlock)
                        frequency = exponentialSweep ? frequency * blockStep : frequency + blockStep;
                    else
                        frequency = exponentialSweep ? frequency * std::pow(step, static_cast<double>(n))
                                                     : frequency + step * n;
                }
            }
        }
    }

    ApplyFilters(voice.filters, out, length, sampleRate);

    AdsrEnvelope(voice.envelope, params.gate, sampleRate).Apply(out.data(), out.size());
    if (voice.drive > 0.0) {
        const float drive = static_cast<float>(voice.drive);
        const float norm = 1.0f / std::tanh(drive);
        for (float& s : out)
            s = std::tanh(drive * s) * norm;
    }
    return out;
}

// A one-shot voice lasts its duration: the gate closes so that the release ends right at it.
std::size_t OneShotGate(const Recipe::Voice& voice, int sampleRate, Recipe::Envelope& shape) {
    shape = voice.envelope;
    shape.release = std::min(shape.release, voice.duration);
    return Samples(voice.duration - shape.release, sampleRate);
}

void AddInto(Buffer& target, std::size_t offset, const Buffer& source, float gain) {
    if (target.size() < offset + source.size()) target.resize(offset + source.size(), 0.0f);
    float* out = target.data() + offset;
    for (std::size_t i = 0; i < source.size(); ++i)
        out[i] += source[i] * gain;
}

void ApplyEcho(const Recipe::Echo& echo, Buffer& buffer, std::size_t tailSamples, int sampleRate) {
    const std::size_t delay = std::max<std::size_t>(1, Samples(echo.time, sampleRate));
    buffer.resize(buffer.size() + tailSamples, 0.0f);
    Buffer line(buffer.size(), 0.0f);
    const float feedback = static_cast<float>(echo.feedback);
    const float mix = static_cast<float>(echo.mix);
    for (std::size_t i = delay; i < buffer.size(); ++i)
        line[i] = buffer[i - delay] + feedback * line[i - delay];
    for (std::size_t i = 0; i < buffer.size(); ++i)
        buffer[i] += mix * line[i];
}

class LayerRenderer {
public:
    explicit LayerRenderer(int sampleRate) : _rate(sampleRate) {}

    Buffer Render(const Recipe::Layer& layer) {
        _cache.clear();
        Buffer buffer;
        switch (layer.kind) {
        case Recipe::LayerKind::Tone:
            buffer = RenderTone(layer);
            break;
        case Recipe::LayerKind::Sequence:
            buffer = RenderSequence(layer);
            break;
        case Recipe::LayerKind::Pattern:
            buffer = RenderPattern(layer);
            break;
        case Recipe::LayerKind::Crowd:
            buffer = RenderCrowd(layer);
            break;
        }
        // Room for the layer filters to ring out, so that looped clips wrap their whole response.
        double ring = 0.0;
        for (const Recipe::Filter& f : layer.filters)
            ring = std::max(ring, 5.0 * f.q / (3.14159 * f.cutoff));
        if (!layer.filters.empty())
            buffer.resize(buffer.size() + Samples(std::min(0.5, ring) + 0.005, _rate), 0.0f);
        ApplyFilters(layer.filters, buffer, Samples(layer.MusicalLength(), _rate), _rate);
        if (layer.echo) {
            Recipe::Layer echoOnly;
            echoOnly.echo = layer.echo;
            ApplyEcho(*layer.echo, buffer, Samples(echoOnly.TailLength(), _rate), _rate);
        }
        return buffer;
    }

private:
    Buffer RenderTone(const Recipe::Layer& layer) const {
        Recipe::Voice voice = layer.voice;
        VoiceParams params;
        params.frequency = voice.frequency;
        params.seed = layer.seed;
        params.gate = OneShotGate(layer.voice, _rate, voice.envelope);
        Buffer out = RenderVoice(voice, params, _rate);
        out.resize(Samples(layer.voice.duration, _rate), 0.0f);
        return out;
    }

    // Notes that repeat (same pitch, same length) are rendered once.
    const Buffer& Note(const Recipe::Voice& voice, double frequency, std::size_t gate, std::uint32_t seed) {
        const auto key = std::make_pair(std::bit_cast<std::uint64_t>(frequency), gate);
        auto it = _cache.find(key);
        if (it == _cache.end()) {
            VoiceParams params;
            params.frequency = frequency;
            params.gate = gate;
            params.seed = seed;
            it = _cache.emplace(key, RenderVoice(voice, params, _rate)).first;
        }
        return it->second;
    }

    Buffer RenderSequence(const Recipe::Layer& layer) {
        Buffer out;
        const double beat = 60.0 / layer.tempo;
        double beats = 0.0;
        for (int r = 0; r < layer.repeat; ++r) {
            for (const Recipe::Note& note : layer.notes) {
                const std::size_t start = Samples(beats * beat, _rate);
                const std::size_t gate =
                    std::max<std::size_t>(1, Samples(note.beats * beat * layer.legato, _rate));
                for (const double frequency : note.frequencies)
                    AddInto(out, start, Note(layer.voice, frequency, gate, layer.seed),
                            static_cast<float>(note.velocity));
                beats += note.beats;
            }
        }
        out.resize(std::max(out.size(), Samples(layer.MusicalLength(), _rate)), 0.0f);
        return out;
    }

    Buffer RenderPattern(const Recipe::Layer& layer) {
        Recipe::Voice voice = layer.voice;
        const std::size_t gate = OneShotGate(layer.voice, _rate, voice.envelope);
        VoiceParams params;
        params.frequency = voice.frequency;
        params.gate = gate;
        params.seed = layer.seed;
        Buffer hit = RenderVoice(voice, params, _rate);
        hit.resize(Samples(layer.voice.duration, _rate), 0.0f);

        Buffer out;
        const double step = layer.stepBeats * 60.0 / layer.tempo;
        std::size_t index = 0;
        for (int r = 0; r < layer.repeat; ++r) {
            for (const double velocity : layer.hits) {
                if (velocity > 0.0)
                    AddInto(out, Samples(static_cast<double>(index) * step, _rate), hit,
                            static_cast<float>(velocity));
                ++index;
            }
        }
        out.resize(std::max(out.size(), Samples(layer.MusicalLength(), _rate)), 0.0f);
        return out;
    }

    // Many voices, each with its own pitch, onset, length and glide drawn from the layer's seed.
    // Crowd voices are many and long, so they are made at half the sample rate and interpolated
    // up: the layer's filters keep a crowd well below the lowered Nyquist anyway.
    Buffer RenderCrowd(const Recipe::Layer& layer) const {
        const int rate = _rate / 2;
        NoiseGenerator random(Recipe::NoiseColour::White, layer.seed);
        auto draw = [&random](const Recipe::Range& range) {
            return range.min + (range.max - range.min) * random.Uniform();
        };
        Buffer low(Samples(layer.onset.max + layer.length.max, rate) + 1, 0.0f);
        for (int i = 0; i < layer.count; ++i) {
            Recipe::Voice voice = layer.voice;
            const double pitchRatio = layer.pitch.min > 0.0 ? layer.pitch.max / layer.pitch.min : 1.0;
            const double frequency =
                std::min(layer.pitch.min * std::pow(pitchRatio, random.Uniform()), rate * 0.45);
            const double onset = draw(layer.onset);
            voice.duration = draw(layer.length);
            const double glide = draw(layer.glide);
            if (voice.wave != Recipe::Waveform::Noise && glide != 0.0) {
                Recipe::Sweep sweep;
                sweep.semitones = glide;
                voice.sweep = sweep;
            }
            voice.vibrato.rate *= 0.75 + 0.5 * random.Uniform();
            voice.tremolo.rate *= 0.75 + 0.5 * random.Uniform();
            const float gain = static_cast<float>(0.55 + 0.45 * random.Uniform());

            VoiceParams params;
            params.frequency = frequency;
            params.seed = layer.seed + 1299709u * static_cast<std::uint32_t>(i + 1);
            params.phase = random.Uniform();
            params.gate = OneShotGate(voice, rate, voice.envelope);
            AddInto(low, Samples(onset, rate), RenderVoice(voice, params, rate), gain);
        }
        Buffer out(low.size() * 2, 0.0f);
        for (std::size_t i = 0; i + 1 < low.size(); ++i) {
            out[2 * i] = low[i];
            out[2 * i + 1] = 0.5f * (low[i] + low[i + 1]);
        }
        if (_rate % 2 != 0) out.resize(Samples(static_cast<double>(low.size()) / rate, _rate), 0.0f);
        return out;
    }

    int _rate;
    std::map<std::pair<std::uint64_t, std::size_t>, Buffer> _cache;
};
} // namespace

AudioClip Synthesizer::Render(const SoundRecipe& recipe, std::string name) {
    const int rate = recipe.sampleRate;
    const std::size_t length = Samples(recipe.Length(), rate);
    Buffer mix(length, 0.0f);
    LayerRenderer renderer(rate);
    for (const Recipe::Layer& layer : recipe.layers) {
        const Buffer sound = renderer.Render(layer);
        const std::size_t start = Samples(layer.start, rate);
        const float gain = static_cast<float>(layer.gain);
        for (std::size_t i = 0; i < sound.size(); ++i) {
            std::size_t at = start + i;
            if (at >= length) {
                // A loop's tails come round again at its start; a one-off's are cut.
                if (!recipe.loop || length == 0) break;
                at %= length;
            }
            mix[at] += sound[i] * gain;
        }
    }

    if (!recipe.loop) {
        // A cut tail must not end on a step.
        const std::size_t fade = std::min<std::size_t>(length, Samples(0.002, rate));
        for (std::size_t i = 0; i < fade; ++i)
            mix[length - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }

    float peak = 0.0f;
    for (float& s : mix) {
        s *= static_cast<float>(recipe.gain);
        peak = std::max(peak, std::fabs(s));
    }
    float scale = 1.0f;
    if (recipe.peakDb && peak > 0.0f)
        scale = static_cast<float>(std::pow(10.0, *recipe.peakDb / 20.0)) / peak;
    // Whatever the recipe asks, never past full scale.
    constexpr float kCeiling = 0.98f;
    if (peak * scale > kCeiling) scale = kCeiling / peak;
    if (scale != 1.0f)
        for (float& s : mix)
            s *= scale;

    return AudioClip(std::move(name), rate, 1, std::move(mix), recipe.loop);
}
} // namespace engine
