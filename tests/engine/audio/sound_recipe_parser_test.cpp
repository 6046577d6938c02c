/*
 * Checks what the recipe parser refuses and what it makes of a good recipe. Broken recipes go
 * through one parameterised test: the string constants come first, BadRecipe points into them, and
 * the instantiation pairs each with the words its error message must hold. A second test parses
 * one recipe with four kinds of layer and reads the result back field by field. The last checks
 * note names and frequencies by themselves.
 */
#include "engine/audio/Pitch.h"
#include "engine/audio/SoundRecipeParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {
// The json is a bare pointer, so the text must outlive the tests: it is either a literal or one of
// the namespace-scope constants below, not a temporary string.
struct BadRecipe {
    const char* name;
    const char* json;
    // Every one must appear in the message.
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes. It has to stay in the same namespace as BadRecipe.
void PrintTo(const BadRecipe& c, std::ostream* os) {
    *os << c.name;
}

// Bare fields without braces, so a case can close the layer at once or add another field after a
// comma. It must stay above the constants that join it: within one file they are initialised in
// the order they are written.
const std::string kTone = R"("type": "tone", "wave": "sine", "frequency": 440, "duration": 1)";

class SoundRecipeParserErrorTest : public testing::TestWithParam<BadRecipe> {};

TEST_P(SoundRecipeParserErrorTest, NamesTheFileAndTheField) {
    const BadRecipe& c = GetParam();
    const SoundRecipeParser::Result result = SoundRecipeParser::Parse(c.json, "audio/Broken.recipe.json");
    ASSERT_FALSE(result);
    const std::string& error = result.GetError().message;
    // With a start of 0, rfind can match only at the very beginning, so a file name further inside
    // the message fails the check.
    EXPECT_EQ(error.rfind("audio/Broken.recipe.json: ", 0), 0u) << error;
    for (const std::string& part : c.expected)
        EXPECT_NE(error.find(part), std::string::npos) << error;
}

const std::string kUnknownWave =
    R"({"layers": [{"type": "tone", "wave": "sqare", "frequency": 440, "duration": 1}]})";
const std::string kNoDuration = R"({"layers": [{"type": "tone", "wave": "sine", "frequency": 440}]})";
const std::string kNegativeDuration =
    R"({"layers": [{"type": "tone", "wave": "sine", "frequency": 440, "duration": -0.5}]})";
const std::string kNegativeClip = R"({"duration": -2, "layers": [{)" + kTone + "}]}";
const std::string kTypo = R"({"layers": [{)" + kTone + R"(, "envelope": {"atack": 0.1}}]})";
const std::string kUnknownType = R"({"layers": [{"type": "chord"}]})";
// C4 is good and H4 is not, so the message must say note 2: notes are counted from 1.
const std::string kBadNote =
    R"({"layers": [{"type": "sequence", "tempo": 120, "notes": "C4 H4:2", "voice": {"wave": "square"}}]})";
const std::string kBadBeats =
    R"({"layers": [{"type": "sequence", "tempo": 120, "notes": "C4:x", "voice": {"wave": "square"}}]})";
const std::string kSequencePitch =
    R"({"layers": [{"type": "sequence", "tempo": 120, "notes": "C4", "voice": {"wave": "square", "frequency": 3}}]})";
// With no sample rate given the recipe runs at 44100 Hz, so the limit is 22050 Hz and 30000 lies
// above it.
const std::string kNyquist =
    R"({"layers": [{"type": "tone", "wave": "sine", "frequency": 30000, "duration": 1}]})";
const std::string kSteps =
    R"({"layers": [{"type": "pattern", "tempo": 120, "steps": "x..o", "voice": {"wave": "noise", "duration": 0.1}}]})";
const std::string kRange =
    R"({"layers": [{"type": "crowd", "count": 4, "pitch": [500, 200], "length": [1, 2], "voice": {"wave": "saw"}}]})";
const std::string kSweep = R"({"layers": [{)" + kTone + R"(, "sweep": {"to": 200, "semitones": 3}}]})";
const std::string kNoisePitch =
    R"({"layers": [{"type": "tone", "wave": "noise", "frequency": 440, "duration": 1}]})";
const std::string kFilter =
    R"({"layers": [{)" + kTone + R"(, "filters": [{"type": "notch", "cutoff": 100}]}]})";
const std::string kQ =
    R"({"layers": [{)" + kTone + R"(, "filters": [{"type": "lowpass", "cutoff": 100, "q": 0}]}]})";
// Eight beats at 20 bpm last 24 s, and 100 repeats make 2400 s, far over the 120 s limit.
const std::string kTooLong =
    R"({"layers": [{"type": "sequence", "tempo": 20, "repeat": 100, "notes": "C4:8", "voice": {"wave": "sine"}}]})";

// The lambda turns each name into the test's suffix, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundRecipeParserErrorTest,
    testing::Values(
        BadRecipe{"BadJson", R"({"layers": [)", {"not valid JSON", "line 1"}},
        BadRecipe{"NotAnObject", "[1, 2]", {"(top level)", "expected an object"}},
        BadRecipe{"NoLayers", "{}", {"layers", "missing"}},
        BadRecipe{"EmptyLayers", R"({"layers": []})", {"layers", "silent"}},
        BadRecipe{"UnknownOscillator",
                  kUnknownWave.c_str(),
                  {"layers[0].wave", "unknown oscillator \"sqare\"", "sine, square, saw, triangle or noise"}},
        BadRecipe{"MissingDuration", kNoDuration.c_str(), {"layers[0].duration", "missing"}},
        BadRecipe{"NegativeDuration",
                  kNegativeDuration.c_str(),
                  {"layers[0].duration", "must be greater than 0, got -0.5"}},
        BadRecipe{"NegativeClipDuration", kNegativeClip.c_str(), {"duration: must be greater than 0"}},
        BadRecipe{"MisspelledField", kTypo.c_str(), {"layers[0].envelope.atack", "unknown field"}},
        BadRecipe{
            "UnknownLayerType", kUnknownType.c_str(), {"layers[0].type", "unknown layer type \"chord\""}},
        BadRecipe{"UnknownNote", kBadNote.c_str(), {"layers[0].notes (note 2)", "unknown note name \"H4\""}},
        BadRecipe{"BadBeats", kBadBeats.c_str(), {"layers[0].notes (note 1)", "beats \"x\" is not a number"}},
        BadRecipe{
            "PitchInSequenceVoice", kSequencePitch.c_str(), {"layers[0].voice.frequency", "not allowed"}},
        BadRecipe{"AboveNyquist", kNyquist.c_str(), {"layers[0].frequency", "half the sample rate"}},
        BadRecipe{"BadStep", kSteps.c_str(), {"layers[0].steps", "'o' at position 4"}},
        BadRecipe{"RangeUpsideDown", kRange.c_str(), {"layers[0].pitch", "min is greater than max"}},
        BadRecipe{"SweepTwice", kSweep.c_str(), {"layers[0].sweep", "either"}},
        BadRecipe{"NoiseWithPitch", kNoisePitch.c_str(), {"layers[0].frequency", "no pitch"}},
        BadRecipe{
            "UnknownFilter", kFilter.c_str(), {"layers[0].filters[0].type", "unknown filter \"notch\""}},
        BadRecipe{"FilterQ", kQ.c_str(), {"layers[0].filters[0].q", "at least 0.1"}},
        BadRecipe{"TooLong", kTooLong.c_str(), {"layers[0]", "longer than 120 s"}}),
    [](const testing::TestParamInfo<BadRecipe>& info) { return std::string(info.param.name); });

TEST(SoundRecipeParserTest, FillsDefaultsAndReadsEveryLayerKind) {
    const SoundRecipeParser::Result result = SoundRecipeParser::Parse(R"({
      "seed": 4, "peak": -3, "loop": true,
      "layers": [
        {"type": "tone", "wave": "noise", "noise": "brown", "duration": 0.5},
        {"type": "sequence", "tempo": 90, "repeat": 2, "transpose": 12,
         "notes": [["C4", 2], [60, 1, 0.5], ["C4+E4+G4", 1], ["r", 1]], "voice": {"wave": "saw"}},
        {"type": "pattern", "tempo": 120, "steps": "X.x. |x...", "voice": {"wave": "noise", "duration": 0.1}},
        {"type": "crowd", "count": 3, "pitch": [100, 200], "length": [0.5, 1], "voice": {"wave": "saw"}}
      ]})",
                                                                      "ok.recipe.json");
    ASSERT_TRUE(result) << result.GetError().message;
    const SoundRecipe& r = *result;
    EXPECT_EQ(r.sampleRate, 44100);
    EXPECT_TRUE(r.loop);
    ASSERT_TRUE(r.peakDb);
    EXPECT_DOUBLE_EQ(*r.peakDb, -3.0);
    ASSERT_EQ(r.layers.size(), 4u);
    EXPECT_EQ(r.layers[0].voice.noise, SoundRecipe::NoiseColour::Brown);

    // The notes come as [name, beats] or [MIDI number, beats, velocity], with names joined by +
    // for a chord; r is a rest and ends up with no frequencies.
    const SoundRecipe::Layer& sequence = r.layers[1];
    ASSERT_EQ(sequence.notes.size(), 4u);
    EXPECT_NEAR(sequence.notes[0].frequencies.at(0), 523.25, 0.01); // C4 an octave up
    EXPECT_DOUBLE_EQ(sequence.notes[1].velocity, 0.5);
    EXPECT_EQ(sequence.notes[2].frequencies.size(), 3u);
    EXPECT_TRUE(sequence.notes[3].frequencies.empty());
    // 5 beats at 90 bpm, twice.
    EXPECT_NEAR(sequence.MusicalLength(), 2 * 5 * 60.0 / 90.0, 1e-9);

    const SoundRecipe::Layer& pattern = r.layers[2];
    // X gives 1.0, x gives 0.6 and a dot 0; the space and the bar add no step, so ten characters
    // make eight hits.
    EXPECT_EQ(pattern.hits, (std::vector<double>{1.0, 0.0, 0.6, 0.0, 0.6, 0.0, 0.0, 0.0}));
    // Loops last their musical length: the longest layer here is the sequence.
    EXPECT_NEAR(r.Length(), sequence.MusicalLength(), 1e-9);
    // Layers without a seed get distinct ones.
    EXPECT_NE(r.layers[0].seed, r.layers[3].seed);
}

TEST(PitchTest, NamesAndNumbers) {
    struct Case {
        const char* name;
        int midi;
    };
    // C-1 is 0 and each octave adds 12, so C4 is 5 * 12 = 60. An accidental moves the number but
    // not the octave: Cb4 is 59, the same key as B3. C-1 and G9 are the ends of the range.
    for (const Case& c : {Case{"C4", 60}, Case{"A4", 69}, Case{"a4", 69}, Case{"F#5", 78}, Case{"Bb3", 58},
                          Case{"C-1", 0}, Case{"G9", 127}, Case{"Cb4", 59}, Case{"E#4", 65}})
        EXPECT_EQ(Pitch::MidiFromName(c.name), c.midi) << c.name;
    // G#9 would be 128, one past the top, and C100 is further out still. C and C# have no octave,
    // and the trailing space in the last one is refused rather than trimmed.
    for (const char* bad : {"", "H4", "C", "4", "C#", "G#9", "C100", "Cx4", "C4 "})
        EXPECT_FALSE(Pitch::MidiFromName(bad).has_value()) << bad;
    EXPECT_DOUBLE_EQ(Pitch::FrequencyFromMidi(69), 440.0);
    EXPECT_DOUBLE_EQ(Pitch::FrequencyFromMidi(81), 880.0);
    EXPECT_NEAR(Pitch::FrequencyFromMidi(60), 261.626, 0.001);
}
} // namespace
} // namespace engine
