#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
/// What a recipe file says, checked and with defaults filled in; the synthesiser renders it.
/// Times are in seconds, frequencies in hertz, gains linear. The file format is described in
/// docs/audio-recipes.md.
class SoundRecipe {
public:
    enum class Waveform { Sine, Square, Saw, Triangle, Noise };
    enum class NoiseColour { White, Pink, Brown };
    enum class FilterType { LowPass, HighPass, BandPass };
    enum class Curve { Linear, Exponential };
    enum class LayerKind { Tone, Sequence, Pattern, Crowd };

    struct Envelope {
        double attack = 0.005;
        double decay = 0.0;
        double sustain = 1.0;
        double release = 0.01;
        /// Decay and release fall fast at first, like a struck or plucked sound.
        Curve curve = Curve::Linear;
    };

    struct Filter {
        FilterType type = FilterType::LowPass;
        double cutoff = 1000.0;
        double q = 0.7071;
        /// When set, the cutoff glides (exponentially) to this over the sound's length.
        std::optional<double> cutoffEnd;
    };

    /// Vibrato depth is in cents, tremolo depth a fraction of the level (0..1).
    struct Modulation {
        double rate = 0.0;
        double depth = 0.0;
        /// Depth grows from zero to full over this time.
        double fadeIn = 0.0;
    };

    struct Sweep {
        /// Either an absolute target frequency ...
        std::optional<double> to;
        /// ... or a shift relative to the start pitch, so it follows the notes of a sequence.
        double semitones = 0.0;
        /// 0 means the whole length of the sound.
        double time = 0.0;
        Curve curve = Curve::Exponential;
    };

    struct Unison {
        int voices = 1;
        /// Spread between the outermost copies.
        double detune = 0.0;
    };

    /// One sounding thing: an oscillator shaped by pitch, envelope, modulation and filters.
    struct Voice {
        Waveform wave = Waveform::Sine;
        NoiseColour noise = NoiseColour::White;
        /// Pulse width of the square wave.
        double duty = 0.5;
        /// 0 when a note or the crowd decides the pitch.
        double frequency = 0.0;
        std::optional<Sweep> sweep;
        Modulation vibrato;
        Modulation tremolo;
        Unison unison;
        /// Soft saturation amount; 0 leaves the wave clean.
        double drive = 0.0;
        Envelope envelope;
        std::vector<Filter> filters;
        /// Total length including the release; 0 when notes decide it.
        double duration = 0.0;
    };

    struct Note {
        /// Empty for a rest; several for a chord.
        std::vector<double> frequencies;
        double beats = 1.0;
        double velocity = 1.0;
    };

    struct Range {
        double min = 0.0;
        double max = 0.0;
    };

    struct Echo {
        double time = 0.25;
        double feedback = 0.3;
        double mix = 0.3;
    };

    struct Layer {
        LayerKind kind = LayerKind::Tone;
        double start = 0.0;
        double gain = 1.0;
        std::uint32_t seed = 0;
        /// Tone: the sound itself. Sequence and pattern: the instrument each note plays.
        /// Crowd: the template every crowd voice starts from.
        Voice voice;
        /// Applied to the whole layer after its voices are mixed.
        std::vector<Filter> filters;
        std::optional<Echo> echo;

        // Sequence and pattern.
        double tempo = 120.0;
        int repeat = 1;
        // Sequence: how much of each note's length sounds before its release.
        double legato = 0.9;
        std::vector<Note> notes;
        // Pattern: one hit per 'x' (soft) or 'X' (accent), a step lasting stepBeats.
        double stepBeats = 0.25;
        std::vector<double> hits;

        // Crowd: count voices with pitch, onset, length and pitch glide (semitones) drawn from ranges.
        int count = 0;
        Range pitch;
        Range onset;
        Range length;
        Range glide;

        /// Seconds from the layer's start to the end of its last note or bar, without ringing tails.
        double MusicalLength() const;
        /// Seconds the layer may sound past its musical length (releases, drum hits, echoes).
        double TailLength() const;
    };

    int sampleRate = 44100;
    /// 0 means "as long as the layers need" (or, for loops, their musical length).
    double duration = 0.0;
    /// Repeats seamlessly: tails past the end wrap round to the start.
    bool loop = false;
    double gain = 1.0;
    /// When set, the clip is scaled so its peak sits at this level (dBFS).
    std::optional<double> peakDb;
    std::uint32_t seed = 1;
    std::vector<Layer> layers;

    /// The clip's length in seconds: the set duration, else the layers' musical length for a loop,
    /// else the end of the last tail.
    double Length() const;
};
} // namespace engine
