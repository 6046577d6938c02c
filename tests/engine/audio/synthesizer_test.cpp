/*
 * Renders small recipes and measures the sound that comes out, instead of comparing it with stored
 * samples. JSON text goes through Parse and Render to a clip; CrossingsPerSecond then reads its
 * pitch and Rms its level over a stretch of time, while ClipStats measures the whole clip. Tone
 * and With build the JSON for the simple cases. The time windows are chosen to miss the fades or
 * to land on a given note, hit or echo.
 */
#include "engine/audio/ClipStats.h"
#include "engine/audio/SoundRecipeParser.h"
#include "engine/audio/Synthesizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {
namespace {
// A recipe that doesn't parse fails the test here but still returns an empty recipe, because
// ASSERT can't be used in a function that returns a value.
SoundRecipe Parse(const std::string& json) {
    SoundRecipeParser::Result result = SoundRecipeParser::Parse(json, "test.recipe.json");
    if (!result) {
        ADD_FAILURE() << result.GetError().message;
        return {};
    }
    return *result;
}

AudioClip Render(const std::string& json) {
    return Synthesizer().Render(Parse(json), "test");
}

// Upward zero crossings per second between two times: the pitch of a clean tone.
double CrossingsPerSecond(const AudioClip& clip, double from, double to) {
    // The window must lie within the clip, as it isn't cut back here. One crossing more or less
    // over the usual 0.8 s shifts the result by 1.25 Hz, so a tolerance of 2 Hz forgives one
    // miscount.
    const auto begin = static_cast<std::size_t>(from * clip.sampleRate);
    const auto end = static_cast<std::size_t>(to * clip.sampleRate);
    int crossings = 0;
    for (std::size_t i = begin + 1; i < end; ++i)
        if (clip.Samples()[i - 1] < 0 && clip.Samples()[i] >= 0) ++crossings;
    return crossings / (to - from);
}

double Rms(const AudioClip& clip, double from, double to) {
    const auto begin = static_cast<std::size_t>(from * clip.sampleRate);
    const auto end = std::min(clip.Samples().size(), static_cast<std::size_t>(to * clip.sampleRate));
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i)
        sum += clip.Sample(i) * clip.Sample(i);
    return end > begin ? std::sqrt(sum / static_cast<double>(end - begin)) : 0.0;
}

// The tone lasts 1 s with 10 ms fades, so 0.1 to 0.9 s is steady sound. The extra text lands
// inside the layer, after the envelope, and must start with its own comma.
std::string Tone(const std::string& wave, double frequency, const std::string& extra = "") {
    return R"({"layers": [{"type": "tone", "wave": ")" + wave + R"(", "frequency": )" +
           std::to_string(frequency) + R"(, "duration": 1.0, "envelope": {"attack": 0.01, "release": 0.01})" +
           extra + "}]}";
}

// Adds top-level fields to a recipe.
std::string With(const std::string& fields, const std::string& recipe) {
    // Drops the recipe's opening brace and writes a new one before the fields, so the recipe must
    // begin with a brace and have a field of its own to follow the comma.
    return "{" + fields + ", " + recipe.substr(1);
}

const char* kBusyRecipe = R"({
  "seed": 9, "peak": -1,
  "layers": [
    {"type": "tone", "wave": "noise", "noise": "pink", "duration": 0.5,
     "filters": [{"type": "bandpass", "cutoff": 900, "cutoffEnd": 2000}]},
    {"type": "crowd", "count": 6, "pitch": [200, 400], "onset": [0, 0.2], "length": [0.2, 0.4], "glide": [0, 3],
     "voice": {"wave": "saw", "vibrato": {"rate": 6, "depth": 30}}},
    {"type": "sequence", "tempo": 240, "notes": "C5 E5 G5 C6", "voice": {"wave": "square"},
     "echo": {"time": 0.1, "feedback": 0.4}}
  ]})";

TEST(SynthesizerTest, SameRecipeGivesSameSamples) {
    const SoundRecipe recipe = Parse(kBusyRecipe);
    // One synthesizer renders twice to show that nothing carries over from one render to the next;
    // a fresh one must agree too.
    Synthesizer reused;
    const AudioClip first = reused.Render(recipe, "a");
    const AudioClip again = reused.Render(recipe, "a");
    const AudioClip fresh = Synthesizer().Render(recipe, "a");
    ASSERT_FALSE(first.Samples().empty());
    EXPECT_EQ(first.Samples(), again.Samples());
    EXPECT_EQ(first.Samples(), fresh.Samples());

    SoundRecipe reseeded = recipe;
    for (auto& layer : reseeded.layers)
        layer.seed += 1;
    EXPECT_NE(Synthesizer().Render(reseeded, "b").Samples(), first.Samples());
}

TEST(SynthesizerTest, TonesSoundAtTheirPitch) {
    // 440 Hz renders at half rate and is interpolated up; 3 kHz square renders at the full rate.
    EXPECT_NEAR(CrossingsPerSecond(Render(Tone("sine", 440)), 0.1, 0.9), 440.0, 2.0);
    EXPECT_NEAR(CrossingsPerSecond(Render(Tone("sine", 3000)), 0.1, 0.9), 3000.0, 3.0);
    EXPECT_NEAR(CrossingsPerSecond(Render(Tone("square", 440)), 0.1, 0.9), 440.0, 2.0);
    EXPECT_NEAR(CrossingsPerSecond(Render(Tone("saw", 220)), 0.1, 0.9), 220.0, 2.0);
    EXPECT_NEAR(CrossingsPerSecond(Render(Tone("triangle", 1000)), 0.1, 0.9), 1000.0, 2.0);
}

TEST(SynthesizerTest, WavesHaveTheirShapes) {
    // Level against peak tells the shapes apart: flat square, ramps, round sine.
    struct Case {
        const char* wave;
        double rms;
    };
    // For a peak of 0.5 the RMS is 0.5 for a square, about 0.289 for a saw or triangle and 0.354
    // for a sine. Saw and triangle share a figure, so this can't tell one from the other.
    for (const Case& c : {Case{"square", 0.5}, Case{"saw", 0.5 / std::sqrt(3.0)},
                          Case{"triangle", 0.5 / std::sqrt(3.0)}, Case{"sine", 0.5 / std::sqrt(2.0)}}) {
        const AudioClip clip = Render(With(R"("gain": 0.5)", Tone(c.wave, 110)));
        EXPECT_NEAR(Rms(clip, 0.1, 0.9), c.rms, 0.01) << c.wave;
        EXPECT_NEAR(ClipStats::Measure(clip).peak, 0.5, 0.03) << c.wave;
    }
}

TEST(SynthesizerTest, NoteNamesAndSweepsSetThePitch) {
    const AudioClip a5 =
        Render(R"({"layers": [{"type": "tone", "wave": "sine", "note": "A5", "duration": 1}]})");
    EXPECT_NEAR(CrossingsPerSecond(a5, 0.1, 0.9), 880.0, 2.0);

    const AudioClip sweep = Render(Tone("sine", 200, R"(, "sweep": {"to": 800, "time": 0.5})"));
    // The expected pitch climbs by equal ratios: 0.04 s, the middle of the window, is 0.08 of the
    // sweep, giving 200 * 4^0.08, about 223 Hz. In a window of 0.04 s one crossing counts for 25
    // Hz, hence the wide tolerance.
    EXPECT_NEAR(CrossingsPerSecond(sweep, 0.02, 0.06), 200.0 * std::pow(4.0, 0.08), 30.0);
    EXPECT_NEAR(CrossingsPerSecond(sweep, 0.6, 0.95), 800.0, 4.0);
}

TEST(SynthesizerTest, VibratoBendsAroundThePitch) {
    const AudioClip clip = Render(Tone("sine", 1000, R"(, "vibrato": {"rate": 5, "depth": 100})"));
    // A 5 Hz vibrato of a semitone: a tenth of a second around its top is sharp, around its bottom flat.
    EXPECT_GT(CrossingsPerSecond(clip, 0.02, 0.08), 1030.0);
    EXPECT_LT(CrossingsPerSecond(clip, 0.12, 0.18), 970.0);
    // Eight tenths of a second hold four whole swings, so sharp and flat cancel out.
    EXPECT_NEAR(CrossingsPerSecond(clip, 0.1, 0.9), 1000.0, 8.0);
}

TEST(SynthesizerTest, EnvelopeStartsAndEndsAtSilence) {
    const AudioClip clip =
        Render(R"({"peak": -1, "layers": [{"type": "tone", "wave": "square", "frequency": 300,
        "duration": 0.5, "envelope": {"attack": 0.05, "decay": 0.1, "sustain": 0.5, "release": 0.2}}]})");
    ASSERT_EQ(clip.Samples().size(), 22050u);
    EXPECT_LT(std::abs(clip.Samples().front()), 400);
    EXPECT_LT(std::abs(clip.Samples().back()), 50);
    // Sustain at half the attack's peak, release dying away.
    EXPECT_NEAR(Rms(clip, 0.2, 0.29) / Rms(clip, 0.04, 0.05), 0.5, 0.1);
    EXPECT_LT(Rms(clip, 0.45, 0.49), Rms(clip, 0.31, 0.35) * 0.5);
}

TEST(SynthesizerTest, FiltersTakeAwayWhatTheyShould) {
    const double plainHigh = Rms(Render(Tone("sine", 8000)), 0.1, 0.9);
    const double lowPassed =
        Rms(Render(Tone("sine", 8000, R"(, "filters": [{"type": "lowpass", "cutoff": 1000}])")), 0.1, 0.9);
    EXPECT_LT(lowPassed, plainHigh * 0.05);

    const double plainLow = Rms(Render(Tone("sine", 150)), 0.1, 0.9);
    const double highPassed =
        Rms(Render(Tone("sine", 150, R"(, "filters": [{"type": "highpass", "cutoff": 2000}])")), 0.1, 0.9);
    EXPECT_LT(highPassed, plainLow * 0.05);

    // A band-pass keeps its centre.
    const double centre =
        Rms(Render(Tone("sine", 1000, R"(, "filters": [{"type": "bandpass", "cutoff": 1000, "q": 2}])")), 0.1,
            0.9);
    // An unfiltered sine has the same level at either pitch, so the 150 Hz tone can serve as the
    // reference for 1000 Hz.
    EXPECT_GT(centre, plainLow * 0.9);
}

TEST(SynthesizerTest, SequencePlaysNotesOnTheBeat) {
    const AudioClip clip = Render(R"({"layers": [{"type": "sequence", "tempo": 60, "legato": 0.5,
        "notes": "A4:1 r:1 E5:1", "voice": {"wave": "sine", "envelope": {"attack": 0.01, "release": 0.05}}}]})");
    // A beat is one second and a legato of 0.5 sounds half of it: A4 until 0.5 s, the rest from 1
    // to 2 s, E5 from 2 to 2.5 s. The silent window opens only at 0.7 s, to leave room for the
    // release.
    EXPECT_NEAR(CrossingsPerSecond(clip, 0.05, 0.45), 440.0, 5.0);
    EXPECT_LT(Rms(clip, 0.7, 1.95), 0.001);
    EXPECT_NEAR(CrossingsPerSecond(clip, 2.05, 2.45), 659.26, 5.0);
    EXPECT_GT(Rms(clip, 2.05, 2.45), 0.1);
}

TEST(SynthesizerTest, PatternHitsOnItsSteps) {
    const AudioClip clip = Render(R"({"duration": 2, "layers": [{"type": "pattern", "tempo": 120, "step": 1,
        "steps": "X.x.", "voice": {"wave": "noise", "duration": 0.1}}]})");
    // Steps last half a second: a loud hit at 0, a softer one at 1 s, nothing between.
    const double loud = Rms(clip, 0.0, 0.09);
    const double soft = Rms(clip, 1.0, 1.09);
    EXPECT_GT(loud, 0.05);
    EXPECT_NEAR(soft / loud, 0.6, 0.15);
    EXPECT_LT(Rms(clip, 0.2, 0.95), 1e-4);
    EXPECT_LT(Rms(clip, 1.2, 2.0), 1e-4);
}

TEST(SynthesizerTest, LoopsWrapTheirTailsToTheStart) {
    // The tone runs from 0.8 to 1.2 s in a loop of 1 s, so its last 0.2 s must sound at the start
    // while the clip stays at 44100 samples.
    const AudioClip clip = Render(R"({"loop": true, "duration": 1, "layers": [
        {"type": "tone", "wave": "sine", "frequency": 500, "start": 0.8, "duration": 0.4}]})");
    EXPECT_TRUE(clip.loopable);
    EXPECT_EQ(clip.Samples().size(), 44100u);
    EXPECT_GT(Rms(clip, 0.0, 0.15), 0.1);
    EXPECT_LT(Rms(clip, 0.25, 0.75), 1e-4);
    EXPECT_GT(Rms(clip, 0.85, 1.0), 0.1);
}

TEST(SynthesizerTest, LevelsFollowPeakAndNeverClip) {
    const ClipStats normalised = ClipStats::Measure(Render(With(R"("peak": -6)", Tone("sine", 300))));
    EXPECT_NEAR(normalised.PeakDb(), -6.0, 0.05);

    // A gain of 16 would overshoot full scale many times over; the peak must end up just below 0
    // dB.
    const ClipStats guarded = ClipStats::Measure(Render(With(R"("gain": 16)", Tone("saw", 100))));
    EXPECT_FALSE(guarded.Clipped());
    EXPECT_GT(guarded.PeakDb(), -0.3);

    // A gain of 0.1 is 20 * log10(0.1) = -20 dB, and a sine's RMS lies 3 dB under its peak. With
    // no peak field a quiet recipe stays quiet.
    const ClipStats quiet = ClipStats::Measure(Render(With(R"("gain": 0.1)", Tone("sine", 300))));
    EXPECT_NEAR(quiet.PeakDb(), -20.0, 0.2);
    EXPECT_NEAR(quiet.RmsDb(), -23.0, 0.2);
}

TEST(SynthesizerTest, OneOffsEndWhereTheirSoundDies) {
    // The pattern's bar lasts 2 s, but its only hit is over after 0.1 s.
    const AudioClip once = Render(R"({"layers": [{"type": "pattern", "tempo": 120, "step": 1, "steps": "X...",
        "voice": {"wave": "noise", "duration": 0.1}}]})");
    EXPECT_LT(once.Duration(), 0.12);
    EXPECT_GT(once.Duration(), 0.09);
    // A set duration is kept.
    const AudioClip held =
        Render(R"({"duration": 1.5, "layers": [{"type": "tone", "wave": "sine", "frequency": 600,
        "duration": 0.1, "echo": {"time": 0.2, "feedback": 0.5}}]})");
    EXPECT_EQ(held.Samples().size(), 66150u);
    // The tone ends at 0.1 s, so the sound from 0.2 to 0.3 s is its first echo.
    EXPECT_GT(Rms(held, 0.2, 0.3), 0.05);
}
} // namespace
} // namespace engine
