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
// Vibrato, tremolo and pitch sweeps are worked out once per this many samples (about 1.4 kHz).
constexpr std::size_t kControlBlock = 32;

void AddScaled(float* out, const float* in, std::size_t count, float gain) {
    for (std::size_t i = 0; i < count; ++i)
        out[i] += in[i] * gain;
}

// Into the clip: what runs past the end of a loop comes round again at its start, a one-off's is cut.
void MixInto(Buffer& mix, std::size_t at, const float* in, std::size_t count, float gain, bool wrap) {
    const std::size_t length = mix.size();
    if (length == 0 || (!wrap && at >= length)) return;
    for (std::size_t i = 0; i < count;) {
        const std::size_t position = (at + i) % length;
        const std::size_t run = std::min(count - i, length - position);
        AddScaled(mix.data() + position, in + i, run, gain);
        i += run;
        if (!wrap) break;
    }
}

// Where a layer's notes go: its own buffer when the layer is filtered as a whole, else straight
// into the clip, which saves a pass over the clip's whole length.
struct Destination {
    Buffer* buffer = nullptr;
    bool direct = false;
    std::size_t offset = 0;
    float gain = 1.0f;
    bool wrap = false;

    void Add(std::size_t start, const float* in, std::size_t count, float scale) const {
        if (direct) {
            MixInto(*buffer, offset + start, in, count, scale * gain, wrap);
            return;
        }
        if (buffer->size() < start + count) buffer->resize(start + count, 0.0f);
        AddScaled(buffer->data() + start, in, count, scale);
    }
};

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

void RunChain(std::vector<Biquad>& chain, float* samples, std::size_t count) {
    switch (chain.size()) {
    case 1:
        RunChain<1>(chain.data(), samples, count);
        break;
    case 2:
        RunChain<2>(chain.data(), samples, count);
        break;
    case 3:
        RunChain<3>(chain.data(), samples, count);
        break;
    default:
        for (std::size_t j = 0; j < count; ++j) {
            float x = samples[j];
            for (Biquad& stage : chain)
                x = stage.Process(x);
            samples[j] = x;
        }
    }
}

// The whole chain in one pass, so the stages' recursions overlap instead of waiting on each other.
// A cutoff with an end glides exponentially over sweepLength samples.
void ApplyFilters(const std::vector<Recipe::Filter>& filters, float* samples, std::size_t count,
                  std::size_t sweepLength, int sampleRate) {
    if (filters.empty() || count == 0) return;
    std::vector<Biquad> chain(filters.size());
    std::vector<double> sweep(filters.size(), 0.0);
    bool sweeping = false;
    for (std::size_t k = 0; k < filters.size(); ++k) {
        chain[k].Set(filters[k].type, filters[k].cutoff, filters[k].q, sampleRate);
        if (filters[k].cutoffEnd && sweepLength > 0) {
            sweep[k] = std::log(*filters[k].cutoffEnd / filters[k].cutoff);
            sweeping = true;
        }
    }
    if (!sweeping) {
        RunChain(chain, samples, count);
        return;
    }
    for (std::size_t i = 0; i < count; i += kFilterBlock) {
        if (i > 0 && i <= sweepLength + kFilterBlock) {
            const double p = std::min(1.0, static_cast<double>(i) / static_cast<double>(sweepLength));
            for (std::size_t k = 0; k < filters.size(); ++k)
                if (sweep[k] != 0.0)
                    chain[k].Set(filters[k].type, filters[k].cutoff * std::exp(sweep[k] * p), filters[k].q,
                                 sampleRate);
        }
        RunChain(chain, samples + i, std::min(count - i, kFilterBlock));
    }
}

// The echo line is worked a delay at a time: within one delay nothing depends on anything else,
// so the loops vectorise. wet is scratch.
void ApplyEcho(const Recipe::Echo& echo, Buffer& buffer, Buffer& wet, std::size_t tailSamples,
               int sampleRate) {
    const std::size_t delay = std::max<std::size_t>(1, Samples(echo.time, sampleRate));
    buffer.resize(buffer.size() + tailSamples, 0.0f);
    const std::size_t n = buffer.size();
    wet.resize(n);
    const float feedback = static_cast<float>(echo.feedback);
    std::fill(wet.begin(), wet.begin() + static_cast<std::ptrdiff_t>(std::min(delay, n)), 0.0f);
    for (std::size_t start = delay; start < n; start += delay) {
        const std::size_t count = std::min(delay, n - start);
        const float* dry = buffer.data() + start - delay;
        const float* before = wet.data() + start - delay;
        float* out = wet.data() + start;
        for (std::size_t j = 0; j < count; ++j)
            out[j] = dry[j] + feedback * before[j];
    }
    AddScaled(buffer.data(), wet.data(), n, static_cast<float>(echo.mix));
}

// Doubles the rate: the samples halfway between come from a four-point interpolator, which keeps
// the images of anything below a tenth of the rate some 40 dB down.
void Upsample2(const Buffer& low, float* out, std::size_t count) {
    const std::size_t n = low.size();
    auto at = [&low, n](std::size_t i) { return i < n ? low[i] : 0.0f; };
    auto edge = [&](std::size_t i) {
        out[2 * i] = at(i);
        if (2 * i + 1 < count)
            out[2 * i + 1] =
                (9.0f * (at(i) + at(i + 1)) - ((i > 0 ? low[i - 1] : 0.0f) + at(i + 2))) * (1.0f / 16.0f);
    };
    const std::size_t pairs = (count + 1) / 2;
    // The inside has all four neighbours and no checks.
    const std::size_t inner = std::min(pairs, n >= 2 ? n - 2 : 0);
    if (pairs > 0) edge(0);
    std::size_t i = 1;
    for (; i < inner && 2 * i + 1 < count; ++i) {
        out[2 * i] = low[i];
        out[2 * i + 1] = (9.0f * (low[i] + low[i + 1]) - (low[i - 1] + low[i + 2])) * (1.0f / 16.0f);
    }
    for (; i < pairs; ++i)
        edge(i);
}

// A voice with nothing above a tenth of the sample rate loses nothing at half the rate.
bool HalfRateIsEnough(const Recipe::Voice& voice, double frequency, int sampleRate) {
    if (sampleRate % 2 != 0) return false;
    const double limit = sampleRate / 10.0;
    for (const Recipe::Filter& f : voice.filters)
        if (f.type == Recipe::FilterType::LowPass && f.cutoff <= limit &&
            f.cutoffEnd.value_or(f.cutoff) <= limit)
            return true;
    if (voice.drive > 0.0) return false;
    double highest = frequency;
    if (voice.sweep)
        highest = std::max(highest, voice.sweep->to ? *voice.sweep->to
                                                    : frequency * std::exp2(voice.sweep->semitones / 12.0));
    highest *= std::exp2(voice.vibrato.depth / 1200.0);
    // A triangle's harmonics fall off fast: below 1.1 kHz what folds over is 50 dB down.
    if (voice.wave == Recipe::Waveform::Triangle) return highest <= sampleRate / 40.0;
    return voice.wave == Recipe::Waveform::Sine && highest <= limit;
}

// Room after a layer for its filters to ring out, so that a looped clip wraps their whole response.
std::size_t RingSamples(const Recipe::Layer& layer, int sampleRate) {
    double ring = 0.0;
    for (const Recipe::Filter& f : layer.filters)
        ring = std::max(ring, 5.0 * f.q / (3.14159 * f.cutoff));
    return Samples(std::min(0.5, ring) + 0.005, sampleRate);
}

// 2^x; small bends (vibrato) from a short series, which is far cheaper than the library call.
double Exp2(double x) {
    if (std::fabs(x) > 0.25) return std::exp2(x);
    const double y = x * 0.6931471805599453;
    return 1.0 + y * (1.0 + y * (0.5 + y * (1.0 / 6.0 + y * (1.0 / 24.0))));
}

// A one-shot voice lasts its duration: the gate closes so that the release ends right at it.
std::size_t OneShotGate(const Recipe::Voice& voice, int sampleRate, Recipe::Envelope& shape) {
    shape = voice.envelope;
    shape.release = std::min(shape.release, voice.duration);
    return Samples(voice.duration - shape.release, sampleRate);
}

struct VoiceParams {
    double frequency = 0.0;
    std::size_t gate = 0;
    std::uint32_t seed = 1;
    double phase = 0.0;
};

std::size_t VoiceLength(const Recipe::Voice& voice, const VoiceParams& params, int sampleRate) {
    return AdsrEnvelope(voice.envelope, params.gate, sampleRate).Length();
}

// One voice into out[0..VoiceLength): oscillator (pitch sweep, vibrato, tremolo) -> filters ->
// envelope -> drive.
void RenderVoiceAt(const Recipe::Voice& voice, const VoiceParams& params, int sampleRate, Buffer& out) {
    const std::size_t length = VoiceLength(voice, params, sampleRate);
    // The first copy writes every sample, so the buffer needs no clearing.
    out.resize(length);
    if (length == 0) return;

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
    const double vibratoIncrement = voice.vibrato.rate * invRate * kControlBlock;
    const double vibratoFade = voice.vibrato.fadeIn * sampleRate;
    const double tremoloIncrement = voice.tremolo.rate * invRate;
    const double tremoloFade = voice.tremolo.fadeIn * sampleRate;
    auto tremoloAt = [&](std::size_t i) {
        double depth = voice.tremolo.depth;
        if (tremoloFade > 0.0 && i < tremoloFade) depth *= i / tremoloFade;
        double phase = tremoloIncrement * static_cast<double>(i);
        phase -= std::floor(phase);
        return static_cast<float>(1.0 - depth * (0.5 + 0.5 * Oscillator::Sine(phase)));
    };

    for (int c = 0; c < copies; ++c) {
        const double detuneCents =
            copies > 1 ? voice.unison.detune * (static_cast<double>(c) / (copies - 1) - 0.5) : 0.0;
        const double detune = std::exp2(detuneCents / 1200.0);
        Oscillator oscillator(voice.wave, voice.duty, params.phase + 0.37 * c);
        NoiseGenerator noiseSource(voice.noise, params.seed + static_cast<std::uint32_t>(c) * 7919u);

        double frequency = params.frequency * detune;
        double step = 0.0;
        if (voice.sweep) {
            const double target = sweepEnd * detune;
            step = exponentialSweep ? std::pow(target / frequency, 1.0 / static_cast<double>(sweepSamples))
                                    : (target - frequency) / static_cast<double>(sweepSamples);
        }
        const double blockStep = exponentialSweep ? std::pow(step, static_cast<double>(kControlBlock))
                                                  : step * static_cast<double>(kControlBlock);
        double vibratoPhase = 0.0;
        float tremolo = voice.tremolo.depth > 0.0 ? tremoloAt(0) : 1.0f;
        // The tremolo is interpolated across each block so that it never steps.
        for (std::size_t block = 0; block < length; block += kControlBlock) {
            const std::size_t end = std::min(length, block + kControlBlock);
            const std::size_t count = end - block;
            double bend = 1.0;
            if (voice.vibrato.depth > 0.0) {
                double depth = voice.vibrato.depth;
                if (vibratoFade > 0.0 && block < vibratoFade) depth *= block / vibratoFade;
                bend = Exp2(depth * Oscillator::Sine(vibratoPhase) / 1200.0);
                vibratoPhase += vibratoIncrement;
                vibratoPhase -= std::floor(vibratoPhase);
            }
            float gain = copyGain;
            float gainStep = 0.0f;
            if (voice.tremolo.depth > 0.0) {
                const float next = tremoloAt(end);
                gain = copyGain * tremolo;
                gainStep = copyGain * (next - tremolo) / static_cast<float>(count);
                tremolo = next;
            }
            if (noise) {
                noiseSource.AddBlock(out.data() + block, count, gain, gainStep, c == 0);
                continue;
            }
            oscillator.AddBlock(out.data() + block, count, frequency * bend * invRate, gain, gainStep,
                                c == 0);
            // The phase stays continuous, so stepping the sweep per block cannot click.
            if (voice.sweep && block < sweepSamples) {
                const std::size_t n = std::min(end, sweepSamples) - block;
                if (n == kControlBlock)
                    frequency = exponentialSweep ? frequency * blockStep : frequency + blockStep;
                else
                    frequency = exponentialSweep ? frequency * std::pow(step, static_cast<double>(n))
                                                 : frequency + step * static_cast<double>(n);
            }
        }
    }

    ApplyFilters(voice.filters, out.data(), length, length, sampleRate);
    AdsrEnvelope(voice.envelope, params.gate, sampleRate).Apply(out.data(), length);
    if (voice.drive > 0.0) {
        const float drive = static_cast<float>(voice.drive);
        const float norm = 1.0f / std::tanh(drive);
        for (float& s : out)
            s = std::tanh(drive * s) * norm;
    }
}
} // namespace

struct Synthesizer::Scratch {
    Buffer mix;
    Buffer layerSound;
    Buffer voice;
    Buffer low;
    Buffer crowd;
    int rate = 44100;
    // The layer just rendered has had its layer filters already.
    bool layerFiltered = false;

    // A voice at the full rate into out, made at half the rate when that loses nothing.
    void RenderVoice(const Recipe::Voice& voice, const VoiceParams& params, Buffer& out) {
        if (!HalfRateIsEnough(voice, params.frequency, rate)) {
            RenderVoiceAt(voice, params, rate, out);
            return;
        }
        VoiceParams half = params;
        half.gate = (params.gate + 1) / 2;
        RenderVoiceAt(voice, half, rate / 2, low);
        out.resize(VoiceLength(voice, params, rate));
        Upsample2(low, out.data(), out.size());
    }

    // Into the clip's mix, at the layer's start and gain.
    void Render(const Recipe::Layer& layer, Buffer& mixBuffer, bool wrap) {
        const bool notesOnly =
            layer.kind == Recipe::LayerKind::Sequence || layer.kind == Recipe::LayerKind::Pattern;
        Destination to;
        to.wrap = wrap;
        to.offset = Samples(layer.start, rate);
        to.gain = static_cast<float>(layer.gain);
        to.direct = notesOnly && layer.filters.empty() && !layer.echo;
        to.buffer = to.direct ? &mixBuffer : &layerSound;
        if (!to.direct) layerSound.clear();
        layerFiltered = false;
        switch (layer.kind) {
        case Recipe::LayerKind::Tone:
            RenderTone(layer);
            break;
        case Recipe::LayerKind::Sequence:
            RenderSequence(layer, to);
            break;
        case Recipe::LayerKind::Pattern:
            RenderPattern(layer, to);
            break;
        case Recipe::LayerKind::Crowd:
            RenderCrowd(layer);
            break;
        }
        if (to.direct) return;
        if (!layer.filters.empty() && !layerFiltered) {
            layerSound.resize(layerSound.size() + RingSamples(layer, rate), 0.0f);
            ApplyFilters(layer.filters, layerSound.data(), layerSound.size(),
                         Samples(layer.MusicalLength(), rate), rate);
        }
        if (layer.echo) {
            Recipe::Layer echoOnly;
            echoOnly.echo = layer.echo;
            ApplyEcho(*layer.echo, layerSound, voice, Samples(echoOnly.TailLength(), rate), rate);
        }
        MixInto(mixBuffer, to.offset, layerSound.data(), layerSound.size(), to.gain, wrap);
    }

    void RenderTone(const Recipe::Layer& layer) {
        Recipe::Voice instrument = layer.voice;
        // One voice: the layer's filters may as well be the voice's, which lets a low-passed tone
        // be made at half the rate.
        Recipe::Voice filtered = instrument;
        filtered.filters.insert(filtered.filters.end(), layer.filters.begin(), layer.filters.end());
        layerFiltered = !layer.filters.empty() && HalfRateIsEnough(filtered, instrument.frequency, rate);
        if (layerFiltered) instrument = filtered;
        VoiceParams params;
        params.frequency = instrument.frequency;
        params.seed = layer.seed;
        params.gate = OneShotGate(layer.voice, rate, instrument.envelope);
        RenderVoice(instrument, params, layerSound);
        layerSound.resize(Samples(layer.voice.duration, rate), 0.0f);
    }

    // Notes that repeat (same pitch, same length) are rendered once and added wherever they play.
    void RenderSequence(const Recipe::Layer& layer, const Destination& to) {
        struct Play {
            std::size_t start;
            float velocity;
        };
        std::map<std::pair<std::uint64_t, std::size_t>, std::vector<Play>> plays;
        const double beat = 60.0 / layer.tempo;
        double beats = 0.0;
        for (int r = 0; r < layer.repeat; ++r) {
            for (const Recipe::Note& note : layer.notes) {
                const std::size_t start = Samples(beats * beat, rate);
                const std::size_t gate =
                    std::max<std::size_t>(1, Samples(note.beats * beat * layer.legato, rate));
                for (const double frequency : note.frequencies)
                    plays[{std::bit_cast<std::uint64_t>(frequency), gate}].push_back(
                        {start, static_cast<float>(note.velocity)});
                beats += note.beats;
            }
        }
        for (const auto& [key, where] : plays) {
            VoiceParams params;
            params.frequency = std::bit_cast<double>(key.first);
            params.gate = key.second;
            params.seed = layer.seed;
            RenderVoice(layer.voice, params, voice);
            for (const Play& play : where)
                to.Add(play.start, voice.data(), voice.size(), play.velocity);
        }
    }

    void RenderPattern(const Recipe::Layer& layer, const Destination& to) {
        Recipe::Voice instrument = layer.voice;
        VoiceParams params;
        params.frequency = instrument.frequency;
        params.seed = layer.seed;
        params.gate = OneShotGate(layer.voice, rate, instrument.envelope);
        RenderVoice(instrument, params, voice);
        voice.resize(Samples(layer.voice.duration, rate), 0.0f);

        const double step = layer.stepBeats * 60.0 / layer.tempo;
        std::size_t index = 0;
        for (int r = 0; r < layer.repeat; ++r) {
            for (const double velocity : layer.hits) {
                const std::size_t start = Samples(static_cast<double>(index++) * step, rate);
                if (velocity > 0.0) to.Add(start, voice.data(), voice.size(), static_cast<float>(velocity));
            }
        }
    }

    // Many voices, each with its own pitch, onset, length and glide drawn from the layer's seed.
    // They are many and long, so they are made at half the rate: a crowd sits well below that
    // Nyquist anyway.
    void RenderCrowd(const Recipe::Layer& layer) {
        const int lowRate = rate / 2;
        NoiseGenerator random(Recipe::NoiseColour::White, layer.seed);
        auto draw = [&random](const Recipe::Range& r) { return r.min + (r.max - r.min) * random.Uniform(); };
        crowd.assign(Samples(layer.onset.max + layer.length.max, lowRate) + 1, 0.0f);
        for (int i = 0; i < layer.count; ++i) {
            Recipe::Voice instrument = layer.voice;
            const double pitchRatio = layer.pitch.min > 0.0 ? layer.pitch.max / layer.pitch.min : 1.0;
            const double frequency =
                std::min(layer.pitch.min * std::pow(pitchRatio, random.Uniform()), lowRate * 0.45);
            const double onset = draw(layer.onset);
            instrument.duration = draw(layer.length);
            const double glide = draw(layer.glide);
            if (instrument.wave != Recipe::Waveform::Noise && glide != 0.0) {
                Recipe::Sweep sweep;
                sweep.semitones = glide;
                instrument.sweep = sweep;
            }
            instrument.vibrato.rate *= 0.75 + 0.5 * random.Uniform();
            instrument.tremolo.rate *= 0.75 + 0.5 * random.Uniform();
            const float gain = static_cast<float>(0.55 + 0.45 * random.Uniform());

            VoiceParams params;
            params.frequency = frequency;
            params.seed = layer.seed + 1299709u * static_cast<std::uint32_t>(i + 1);
            params.phase = random.Uniform();
            params.gate = OneShotGate(instrument, lowRate, instrument.envelope);
            RenderVoiceAt(instrument, params, lowRate, voice);
            const std::size_t start = Samples(onset, lowRate);
            const std::size_t count = std::min(voice.size(), crowd.size() - std::min(crowd.size(), start));
            AddScaled(crowd.data() + start, voice.data(), count, gain);
        }
        // The layer's filters cost half as much here, when they keep it below the lowered Nyquist.
        Recipe::Voice layerFilters;
        layerFilters.filters = layer.filters;
        layerFilters.wave = Recipe::Waveform::Noise;
        layerFiltered = !layer.filters.empty() && HalfRateIsEnough(layerFilters, 0.0, rate);
        if (layerFiltered) {
            crowd.resize(crowd.size() + RingSamples(layer, lowRate), 0.0f);
            ApplyFilters(layer.filters, crowd.data(), crowd.size(), Samples(layer.MusicalLength(), lowRate),
                         lowRate);
        }
        layerSound.resize(rate % 2 == 0 ? 2 * crowd.size()
                                        : Samples(static_cast<double>(crowd.size()) / lowRate, rate));
        Upsample2(crowd, layerSound.data(), layerSound.size());
    }
};

Synthesizer::Synthesizer() : _scratch(std::make_unique<Scratch>()) {}
Synthesizer::~Synthesizer() = default;
Synthesizer::Synthesizer(Synthesizer&&) noexcept = default;
Synthesizer& Synthesizer::operator=(Synthesizer&&) noexcept = default;

void Synthesizer::ReleaseScratch() {
    _scratch = std::make_unique<Scratch>();
}

std::size_t Synthesizer::PlannedFrames(const SoundRecipe& recipe) {
    return Samples(recipe.Length(), recipe.sampleRate);
}

AudioClip Synthesizer::Render(const SoundRecipe& recipe, std::string name) {
    if (!_scratch) _scratch = std::make_unique<Scratch>();
    Scratch& s = *_scratch;
    s.rate = recipe.sampleRate;
    const int rate = recipe.sampleRate;
    std::size_t length = PlannedFrames(recipe);
    Buffer& mix = s.mix;
    mix.assign(length, 0.0f);
    for (const Recipe::Layer& layer : recipe.layers)
        s.Render(layer, mix, recipe.loop);

    // Four lanes, so the search vectorises.
    float lanes[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::size_t i = 0;
    for (; i + 4 <= mix.size(); i += 4)
        for (std::size_t k = 0; k < 4; ++k)
            lanes[k] = std::max(lanes[k], std::fabs(mix[i + k]));
    for (; i < mix.size(); ++i)
        lanes[0] = std::max(lanes[0], std::fabs(mix[i]));
    float peak = std::max(std::max(lanes[0], lanes[1]), std::max(lanes[2], lanes[3]));
    if (!recipe.loop && recipe.duration <= 0.0 && peak > 0.0f) {
        // Echoes and releases are given generous room; end where the sound has died (-80 dB).
        const float floor = peak * 1e-4f;
        while (length > 1 && std::fabs(mix[length - 1]) < floor)
            --length;
        length = std::min(mix.size(), length + Samples(0.005, rate));
    }
    if (!recipe.loop) {
        // A cut tail must not end on a step.
        const std::size_t fade = std::min<std::size_t>(length, Samples(0.002, rate));
        for (std::size_t i = 0; i < fade; ++i)
            mix[length - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }

    // The peak target, when set, decides the level; otherwise the gain does.
    float scale = static_cast<float>(recipe.gain);
    if (recipe.peakDb && peak > 0.0f)
        scale = static_cast<float>(std::pow(10.0, *recipe.peakDb / 20.0)) / peak;
    // Whatever the recipe asks, never past full scale.
    constexpr float kCeiling = 0.98f;
    if (peak * scale > kCeiling) scale = kCeiling / peak;
    std::vector<std::int16_t> samples(length);
    const float toPcm = scale * 32767.0f;
    // Rounds to nearest through truncation of a positive number, which vectorises.
    for (std::size_t i = 0; i < length; ++i)
        samples[i] = static_cast<std::int16_t>(static_cast<int>(mix[i] * toPcm + 32768.5f) - 32768);
    return AudioClip(std::move(name), rate, 1, std::move(samples), recipe.loop);
}
} // namespace engine
