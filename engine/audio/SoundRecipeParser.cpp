/*
 * Turns recipe JSON into a checked SoundRecipe, or into an error that names the source and the
 * field at fault. The text overload of Parse builds the document and passes it to the other
 * overload, which reads the top-level fields and then has a Parser read the layers one by one.
 * ObjectReader wraps each JSON object, refuses unknown keys and checks types and ranges. Checks
 * report by throwing RecipeError through Fail, and Parse catches it, so the helpers in between
 * need no error paths. The sample rate must be read before the layers, because it limits their
 * frequencies.
 */
#include "engine/audio/SoundRecipeParser.h"

#include "engine/audio/Pitch.h"
#include "engine/core/JsonText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <utility>

namespace engine {
namespace {
using json = nlohmann::json;
using Recipe = SoundRecipe;

// Carries a failed check up to Parse. It does not derive from std::exception, so Parse needs a
// catch of its own for it.
struct RecipeError {
    std::string field;
    std::string message;
};

// Being noreturn, it lets callers go on after a failed check without a dummy return; code after a
// call may rely on the check having held.
[[noreturn]] void Fail(std::string field, std::string message) {
    throw RecipeError{std::move(field), std::move(message)};
}

// Builds the dotted path shown in errors: "layers[0]" and "gain" give "layers[0].gain". At the top
// level the path is empty and the key stands alone, without a leading dot.
std::string Join(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

// Positions count from 0, as in JSON tools: the second layer is "layers[1]".
std::string Index(const std::string& path, std::size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

// std::to_string writes six decimals, so 0.5 arrives as "0.500000" and leaves as "0.5", and 8 goes
// from "8.000000" through "8." to "8". kPositive would come out as "0", which is why CheckedNumber
// has a separate wording for that limit.
std::string Describe(double v) {
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Smallest value of fields that must be greater than zero.
constexpr double kPositive = 1e-9;
// Stands for "no upper limit" where the caller makes its own upper check, as Frequency does.
constexpr double kHuge = std::numeric_limits<double>::max();

// One JSON object being read: remembers where it sits and refuses keys it does not know.
class ObjectReader {
public:
    // Holds the JSON value by reference, so the document must outlive the reader. The list of
    // known keys is used only during construction, which is why a temporary list is fine.
    ObjectReader(const json& value, std::string path, std::initializer_list<std::string_view> known)
        : _value(value), _path(std::move(path)) {
        // Must precede the loop over the keys, which assumes an object.
        if (!_value.is_object()) Fail(_path.empty() ? "(top level)" : _path, "expected an object");
        for (const auto& [key, ignored] : _value.items()) {
            (void)ignored;
            // A misspelt optional key would otherwise be dropped silently and its default used;
            // here it stops the parse and is named.
            if (std::find(known.begin(), known.end(), key) == known.end())
                Fail(Join(_path, key), "unknown field");
        }
    }

    const std::string& Path() const { return _path; }
    bool Has(std::string_view key) const { return _value.contains(key); }
    // Callers test Has first. Without that, a missing key throws the JSON library's own exception,
    // which Parse reports without a field name.
    const json& At(std::string_view key) const { return _value.at(key); }
    std::string Field(std::string_view key) const { return Join(_path, key); }

    // The fallback is returned as it is, with no range check, so callers can pass a default that
    // lies outside min..max.
    double Number(std::string_view key, double fallback, double min, double max) const {
        if (!Has(key)) return fallback;
        return CheckedNumber(At(key), Field(key), min, max);
    }

    double RequiredNumber(std::string_view key, double min, double max) const {
        if (!Has(key)) Fail(Field(key), "missing (a number is required)");
        return CheckedNumber(At(key), Field(key), min, max);
    }

    int Integer(std::string_view key, int fallback, int min, int max) const {
        if (!Has(key)) return fallback;
        // The range check comes before the cast, so the value fits an int. A double holds the int
        // limits exactly, so no bound is rounded on the way.
        const double v = CheckedNumber(At(key), Field(key), min, max);
        // JSON has one number type here, so 3.0 is taken as 3 while 3.5 is refused.
        if (v != std::floor(v)) Fail(Field(key), "expected a whole number, got " + Describe(v));
        return static_cast<int>(v);
    }

    bool Bool(std::string_view key, bool fallback) const {
        if (!Has(key)) return fallback;
        if (!At(key).is_boolean()) Fail(Field(key), "expected true or false");
        return At(key).get<bool>();
    }

    std::string String(std::string_view key) const {
        if (!At(key).is_string()) Fail(Field(key), "expected a string");
        return At(key).get<std::string>();
    }

    // Maps a name to an enum value. The fallback counts only when the key is absent and not
    // required; a name that is present but not in the options fails instead of falling back. Names
    // are matched exactly, including case.
    template <typename Enum>
    Enum Choice(std::string_view key, Enum fallback,
                std::initializer_list<std::pair<std::string_view, Enum>> options, std::string_view what,
                bool required = false) const {
        if (!Has(key)) {
            if (required) Fail(Field(key), "missing (" + List(options) + ")");
            return fallback;
        }
        const std::string name = String(key);
        for (const auto& [optionName, option] : options)
            if (optionName == name) return option;
        Fail(Field(key),
             "unknown " + std::string(what) + " \"" + name + "\" (expected " + List(options) + ")");
    }

    static double CheckedNumber(const json& v, const std::string& field, double min, double max) {
        if (!v.is_number()) Fail(field, "expected a number");
        const double d = v.get<double>();
        // A document built in code can hold NaN, which would slip past both comparisons below
        // because they are false for it.
        if (!std::isfinite(d)) Fail(field, "expected a finite number");
        if (d < min) {
            // Comparing doubles with == is sound here, because callers pass these very constants
            // as the limit and nothing is computed from them.
            if (min == 0.0) Fail(field, "must not be negative, got " + Describe(d));
            if (min == kPositive) Fail(field, "must be greater than 0, got " + Describe(d));
            Fail(field, "must be at least " + Describe(min) + ", got " + Describe(d));
        }
        // The upper limit itself is accepted; a caller that needs an exclusive one must lower it
        // or check again.
        if (d > max) Fail(field, "must be at most " + Describe(max) + ", got " + Describe(d));
        return d;
    }

private:
    template <typename Enum>
    static std::string List(std::initializer_list<std::pair<std::string_view, Enum>> options) {
        std::string s;
        std::size_t i = 0;
        for (const auto& option : options) {
            // Puts "or" before the last option and commas before the others, as in "lowpass,
            // highpass or bandpass".
            if (i > 0) s += i + 1 == options.size() ? " or " : ", ";
            s += option.first;
            ++i;
        }
        return s;
    }

    const json& _value;
    std::string _path;
};

class Parser {
public:
    // Half the sample rate is the limit that pitches and cutoffs are held under: 22050 Hz at a
    // rate of 44100.
    explicit Parser(int sampleRate) : _nyquist(sampleRate / 2.0) {}

    Recipe::Envelope ParseEnvelope(const json& value, const std::string& path) const {
        ObjectReader r(value, path, {"attack", "decay", "sustain", "release", "curve"});
        Recipe::Envelope e;
        // The defaults come from the freshly built struct, so they are set in SoundRecipe alone
        // and not repeated here.
        e.attack = r.Number("attack", e.attack, 0.0, SoundRecipeParser::kMaxDuration);
        e.decay = r.Number("decay", e.decay, 0.0, SoundRecipeParser::kMaxDuration);
        e.sustain = r.Number("sustain", e.sustain, 0.0, 1.0);
        e.release = r.Number("release", e.release, 0.0, SoundRecipeParser::kMaxDuration);
        e.curve = ParseCurve(r, Recipe::Curve::Linear);
        return e;
    }

    Recipe::Filter ParseFilter(const json& value, const std::string& path) const {
        ObjectReader r(value, path, {"type", "cutoff", "q", "cutoffEnd"});
        Recipe::Filter f;
        // The type is required, so the LowPass given as fallback is never returned.
        f.type = r.Choice("type", Recipe::FilterType::LowPass,
                          {{"lowpass", Recipe::FilterType::LowPass},
                           {"highpass", Recipe::FilterType::HighPass},
                           {"bandpass", Recipe::FilterType::BandPass}},
                          "filter", true);
        f.cutoff = Frequency(r, "cutoff", true);
        f.q = r.Number("q", f.q, 0.1, 30.0);
        // Left unset when absent, which means the cutoff stays put; a value of 0 could not say
        // that, since Frequency refuses it.
        if (r.Has("cutoffEnd")) f.cutoffEnd = Frequency(r, "cutoffEnd", true);
        return f;
    }

    std::vector<Recipe::Filter> ParseFilters(const ObjectReader& r) const {
        std::vector<Recipe::Filter> filters;
        if (!r.Has("filters")) return filters;
        const json& list = r.At("filters");
        if (!list.is_array()) Fail(r.Field("filters"), "expected a list of filters");
        // Checked before any entry is parsed, so an overlong list is refused at once.
        if (list.size() > 8) Fail(r.Field("filters"), "at most 8 filters");
        for (std::size_t i = 0; i < list.size(); ++i)
            filters.push_back(ParseFilter(list[i], Index(r.Field("filters"), i)));
        return filters;
    }

    // The unit of depth depends on the use, so the caller sets its limit: ParseVoice passes 2400
    // cents for vibrato and 1.0, the full level, for tremolo.
    Recipe::Modulation ParseModulation(const json& value, const std::string& path, double maxDepth) const {
        ObjectReader r(value, path, {"rate", "depth", "fadeIn"});
        Recipe::Modulation m;
        m.rate = r.RequiredNumber("rate", 0.0, 200.0);
        m.depth = r.RequiredNumber("depth", 0.0, maxDepth);
        m.fadeIn = r.Number("fadeIn", 0.0, 0.0, SoundRecipeParser::kMaxDuration);
        return m;
    }

    Recipe::Sweep ParseSweep(const json& value, const std::string& path) const {
        ObjectReader r(value, path, {"to", "semitones", "time", "curve"});
        Recipe::Sweep s;
        // The two tests are equal when both keys are there and when neither is, so one comparison
        // demands exactly one of them.
        if (r.Has("to") == r.Has("semitones")) Fail(path, "give either \"to\" (Hz) or \"semitones\"");
        if (r.Has("to")) s.to = Frequency(r, "to", true);
        // Stays 0 when "to" was given; whoever reads the sweep should look at `to` first.
        s.semitones = r.Number("semitones", 0.0, -96.0, 96.0);
        s.time = r.Number("time", 0.0, 0.0, SoundRecipeParser::kMaxDuration);
        s.curve = ParseCurve(r, Recipe::Curve::Exponential);
        return s;
    }

    Recipe::Echo ParseEcho(const json& value, const std::string& path) const {
        ObjectReader r(value, path, {"time", "feedback", "mix"});
        Recipe::Echo e;
        e.time = r.RequiredNumber("time", 0.01, 2.0);
        // Kept below 1, so the repeats die away and the logarithm in TailLength is never zero: at
        // 0.9 it comes to 66 repeats, before the cap on their time.
        e.feedback = r.Number("feedback", e.feedback, 0.0, 0.9);
        e.mix = r.Number("mix", e.mix, 0.0, 1.0);
        return e;
    }

    Recipe::Range ParseRange(const ObjectReader& r, std::string_view key, double min, double max,
                             bool required) const {
        Recipe::Range range;
        // An absent optional range stays 0..0, so onset means "at once" and glide means "no
        // glide".
        if (!r.Has(key)) {
            if (required) Fail(r.Field(key), "missing (a [min, max] pair is required)");
            return range;
        }
        const json& v = r.At(key);
        const std::string field = r.Field(key);
        if (!v.is_array() || v.size() != 2) Fail(field, "expected a [min, max] pair");
        range.min = ObjectReader::CheckedNumber(v[0], Index(field, 0), min, max);
        range.max = ObjectReader::CheckedNumber(v[1], Index(field, 1), min, max);
        // Equal ends are allowed and pin the value: [2, 2] always draws 2.
        if (range.min > range.max) Fail(field, "min is greater than max");
        return range;
    }

    // Voice fields, read either from a tone layer itself or from a "voice" object.
    enum class PitchRule { Required, Forbidden };
    // Tone and pattern voices must state a duration. Sequence and crowd voices must not, and keep
    // 0 there.
    enum class LengthRule { Required, Forbidden };

    // Reads the fields shared by tone layers and "voice" objects; the two rules say whether pitch
    // and length must be there or must not. It leaves "filters" alone: on a tone layer that key
    // belongs to the layer and ReadCommon takes it, while ParseVoiceObject reads a voice's own.
    Recipe::Voice ParseVoice(const ObjectReader& r, PitchRule pitch, LengthRule length) const {
        Recipe::Voice v;
        v.wave = r.Choice("wave", Recipe::Waveform::Sine,
                          {{"sine", Recipe::Waveform::Sine},
                           {"square", Recipe::Waveform::Square},
                           {"saw", Recipe::Waveform::Saw},
                           {"triangle", Recipe::Waveform::Triangle},
                           {"noise", Recipe::Waveform::Noise}},
                          "oscillator", true);
        // Noise has no pitch, so this flag turns off the pitch requirement and refuses the fields
        // that act on pitch.
        const bool noise = v.wave == Recipe::Waveform::Noise;
        if (r.Has("noise") && !noise) Fail(r.Field("noise"), "only for the noise oscillator");
        v.noise = r.Choice("noise", Recipe::NoiseColour::White,
                           {{"white", Recipe::NoiseColour::White},
                            {"pink", Recipe::NoiseColour::Pink},
                            {"brown", Recipe::NoiseColour::Brown}},
                           "noise colour");
        v.duty = r.Number("duty", 0.5, 0.05, 0.95);

        const bool hasPitch = r.Has("frequency") || r.Has("note");
        // Checked before the rules below, which can then name the single key that was given.
        if (r.Has("frequency") && r.Has("note"))
            Fail(r.Path(), "give either \"frequency\" or \"note\", not both");
        if (pitch == PitchRule::Forbidden && hasPitch)
            Fail(r.Field(r.Has("note") ? "note" : "frequency"),
                 "not allowed here: the notes or the crowd set the pitch");
        // Noise is let off here even under PitchRule::Required, so a drum pattern can use it; its
        // frequency stays 0.
        if (pitch == PitchRule::Required && !hasPitch && !noise)
            Fail(r.Field("frequency"), "missing (give \"frequency\" in Hz or a \"note\" name)");
        if (noise && hasPitch)
            Fail(r.Field(r.Has("note") ? "note" : "frequency"), "a noise oscillator has no pitch");
        if (r.Has("frequency")) v.frequency = Frequency(r, "frequency", true);
        if (r.Has("note")) v.frequency = Pitch::FrequencyFromMidi(NoteNumber(r.At("note"), r.Field("note")));

        if (r.Has("sweep")) {
            if (noise) Fail(r.Field("sweep"), "a noise oscillator has no pitch to sweep");
            v.sweep = ParseSweep(r.At("sweep"), r.Field("sweep"));
        }
        if (r.Has("vibrato")) {
            if (noise) Fail(r.Field("vibrato"), "a noise oscillator has no pitch to bend");
            v.vibrato = ParseModulation(r.At("vibrato"), r.Field("vibrato"), 2400.0);
        }
        if (r.Has("tremolo")) v.tremolo = ParseModulation(r.At("tremolo"), r.Field("tremolo"), 1.0);
        if (r.Has("unison")) {
            ObjectReader u(r.At("unison"), r.Field("unison"), {"voices", "detune"});
            // Integer returns a value of at least 1, so there is one oscillator even when "voices"
            // is left out.
            v.unison.voices = u.Integer("voices", 1, 1, 8);
            v.unison.detune = u.Number("detune", 0.0, 0.0, 100.0);
        }
        v.drive = r.Number("drive", 0.0, 0.0, 50.0);
        if (r.Has("envelope")) v.envelope = ParseEnvelope(r.At("envelope"), r.Field("envelope"));

        // kPositive as the lower limit refuses 0, which elsewhere in the recipe stands for "not
        // set".
        if (length == LengthRule::Required)
            v.duration = r.RequiredNumber("duration", kPositive, SoundRecipeParser::kMaxDuration);
        else if (r.Has("duration"))
            Fail(r.Field("duration"), "not allowed here: the notes or the crowd set the length");
        return v;
    }

    double NoteNumber(const json& value, const std::string& field) const {
        // A bare number is taken as a MIDI note within 0..127; a string goes through the name
        // lookup instead.
        if (value.is_number()) return ObjectReader::CheckedNumber(value, field, 0.0, 127.0);
        if (!value.is_string()) Fail(field, "expected a note name like \"C5\" or a MIDI number");
        const auto midi = Pitch::MidiFromName(value.get<std::string>());
        if (!midi) Fail(field, "unknown note name \"" + value.get<std::string>() + "\"");
        return *midi;
    }

    // "C4", "C4+E4+G4", "r", "67", each optionally ":beats[:velocity]".
    Recipe::Note ParseNoteToken(std::string_view token, const std::string& field, int transpose) const {
        Recipe::Note note;
        // Splits at the colons: "C4+E4:2:0.8" gives "C4+E4", "2" and "0.8". The parts are views
        // into the token, so they must not outlive it.
        std::vector<std::string_view> parts;
        std::size_t begin = 0;
        while (true) {
            const std::size_t colon = token.find(':', begin);
            parts.push_back(token.substr(begin, colon == std::string_view::npos ? std::string_view::npos
                                                                                : colon - begin));
            if (colon == std::string_view::npos) break;
            begin = colon + 1;
        }
        // The whole token goes into each message, since a notes string can hold many and the field
        // name alone would not show which one is meant.
        std::string quoted = "\"";
        quoted.append(token);
        quoted += '"';
        if (parts.size() > 3) Fail(field, quoted + ": expected NOTE[:beats[:velocity]]");
        if (parts.size() > 1) note.beats = TokenNumber(parts[1], field, quoted, "beats", kPositive, 64.0);
        if (parts.size() > 2) note.velocity = TokenNumber(parts[2], field, quoted, "velocity", 0.0, 1.0);
        // Returns with no frequencies, which marks a rest. Beats were read before this, so "r:2"
        // rests for two beats.
        if (parts[0] == "r" || parts[0] == "rest") return note;
        std::size_t start = 0;
        // The test is <= so that an empty name after a trailing plus is still looked up: for "C4+"
        // the second pass starts at 3, the size, and finds "".
        while (start <= parts[0].size()) {
            const std::size_t plus = parts[0].find('+', start);
            const std::string_view name = parts[0].substr(
                start, plus == std::string_view::npos ? std::string_view::npos : plus - start);
            note.frequencies.push_back(
                Pitch::FrequencyFromMidi(NameOrNumber(name, field, quoted) + transpose));
            // Tested after each note is added, so the ninth ends the loop at once.
            if (note.frequencies.size() > 8) Fail(field, quoted + ": at most 8 notes in a chord");
            if (plus == std::string_view::npos) break;
            start = plus + 1;
        }
        // Runs on the transposed pitches, since a note within the limit as written can be shifted
        // above it.
        for (const double f : note.frequencies)
            if (f >= _nyquist) Fail(field, quoted + ": pitch above half the sample rate");
        return note;
    }

    std::vector<Recipe::Note> ParseNotes(const ObjectReader& r, int transpose) const {
        if (!r.Has("notes")) Fail(r.Field("notes"), "missing (a string like \"C5:1 E5:0.5\" or a list)");
        const json& value = r.At("notes");
        const std::string field = r.Field("notes");
        std::vector<Recipe::Note> notes;
        if (value.is_string()) {
            const std::string text = value.get<std::string>();
            // `count` numbers the notes from 1 for messages, as in "notes (note 3)", where list
            // entries are numbered from 0.
            std::size_t i = 0, count = 0;
            while (i < text.size()) {
                while (i < text.size() &&
                       (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == '|'))
                    ++i;
                // Trailing spaces or bars end the text here; otherwise an empty token would be
                // parsed as a note.
                if (i >= text.size()) break;
                std::size_t end = i;
                while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) &&
                       text[end] != '|')
                    ++end;
                // The view points into `text`, which lives until the loop is done.
                notes.push_back(ParseNoteToken(std::string_view(text).substr(i, end - i),
                                               field + " (note " + std::to_string(++count) + ")", transpose));
                i = end;
            }
        } else if (value.is_array()) {
            for (std::size_t i = 0; i < value.size(); ++i) {
                const json& entry = value[i];
                const std::string entryField = Index(field, i);
                if (!entry.is_array() || entry.empty() || entry.size() > 3)
                    Fail(entryField, "expected [note, beats] or [note, beats, velocity]");
                Recipe::Note note;
                if (entry.size() > 1)
                    note.beats = ObjectReader::CheckedNumber(entry[1], Index(entryField, 1), kPositive, 64.0);
                if (entry.size() > 2)
                    note.velocity = ObjectReader::CheckedNumber(entry[2], Index(entryField, 2), 0.0, 1.0);
                if (entry[0].is_string()) {
                    // The token parser is reused for names, chords and rests, but only its pitches
                    // are kept; beats and velocity come from the entry's own elements.
                    Recipe::Note parsed =
                        ParseNoteToken(entry[0].get<std::string>(), Index(entryField, 0), transpose);
                    note.frequencies = std::move(parsed.frequencies);
                } else {
                    note.frequencies.push_back(
                        Pitch::FrequencyFromMidi(NoteNumber(entry[0], Index(entryField, 0)) + transpose));
                }
                notes.push_back(std::move(note));
            }
        } else {
            Fail(field, "expected a string like \"C5:1 E5:0.5\" or a list of [note, beats]");
        }
        // Placed after both forms, so it catches an empty list as well as a string of nothing but
        // spaces and bars.
        if (notes.empty()) Fail(field, "no notes");
        if (notes.size() > 4096) Fail(field, "more than 4096 notes");
        return notes;
    }

    // Turns each step into a hit strength: "X..x" gives 1.0, 0.0, 0.0, 0.6. Silent steps are
    // stored as well, because MusicalLength multiplies the size of the list by the step length.
    std::vector<double> ParseSteps(const ObjectReader& r) const {
        if (!r.Has("steps")) Fail(r.Field("steps"), "missing (a string like \"x...x...\")");
        const std::string text = r.String("steps");
        std::vector<double> hits;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == 'x')
                hits.push_back(0.6);
            else if (c == 'X')
                hits.push_back(1.0);
            else if (c == '.' || c == '-')
                hits.push_back(0.0);
            else if (c != ' ' && c != '|')
                Fail(r.Field("steps"), std::string("unexpected character '") + c + "' at position " +
                                           std::to_string(i + 1) + " (use x, X, . or -)");
        }
        if (hits.empty()) Fail(r.Field("steps"), "no steps");
        return hits;
    }

    // Reads one layer. The type is taken straight from the JSON, because the set of allowed keys
    // depends on it and ObjectReader needs that set up front; this is why the object and string
    // checks are done by hand first.
    Recipe::Layer ParseLayer(const json& value, const std::string& path) const {
        if (!value.is_object()) Fail(path, "expected an object");
        if (!value.contains("type")) Fail(Join(path, "type"), "missing (tone, sequence, pattern or crowd)");
        if (!value.at("type").is_string()) Fail(Join(path, "type"), "expected a string");
        const std::string type = value.at("type").get<std::string>();
        Recipe::Layer layer;
        if (type == "tone") {
            ObjectReader r(value, path,
                           {"type", "start", "gain", "seed", "filters", "echo", "wave", "noise", "duty",
                            "frequency", "note", "sweep", "vibrato", "tremolo", "unison", "drive", "envelope",
                            "duration"});
            layer.kind = Recipe::LayerKind::Tone;
            ReadCommon(r, layer);
            // A tone has no "voice" object: its oscillator fields sit on the layer itself, so the
            // layer's own reader is passed on.
            layer.voice = ParseVoice(r, PitchRule::Required, LengthRule::Required);
        } else if (type == "sequence") {
            ObjectReader r(value, path,
                           {"type", "start", "gain", "seed", "filters", "echo", "tempo", "repeat", "legato",
                            "transpose", "notes", "voice"});
            layer.kind = Recipe::LayerKind::Sequence;
            ReadCommon(r, layer);
            ReadTempo(r, layer);
            // Above 1 a note sounds on into the next one, and TailLength adds the overrun of the
            // longest.
            layer.legato = r.Number("legato", layer.legato, 0.05, 4.0);
            const int transpose = r.Integer("transpose", 0, -48, 48);
            layer.notes = ParseNotes(r, transpose);
            layer.voice = ParseVoiceObject(r, PitchRule::Forbidden, LengthRule::Forbidden);
        } else if (type == "pattern") {
            ObjectReader r(value, path,
                           {"type", "start", "gain", "seed", "filters", "echo", "tempo", "repeat", "step",
                            "steps", "voice"});
            layer.kind = Recipe::LayerKind::Pattern;
            ReadCommon(r, layer);
            ReadTempo(r, layer);
            // In beats: the default of 0.25 at tempo 120 makes a step of 0.125 s.
            layer.stepBeats = r.Number("step", layer.stepBeats, 1.0 / 64.0, 16.0);
            layer.hits = ParseSteps(r);
            // The duration is that of one hit, not of the pattern; TailLength uses it as the time
            // the last hit may ring on.
            layer.voice = ParseVoiceObject(r, PitchRule::Required, LengthRule::Required);
        } else if (type == "crowd") {
            ObjectReader r(value, path,
                           {"type", "start", "gain", "seed", "filters", "echo", "count", "pitch", "onset",
                            "length", "glide", "voice"});
            layer.kind = Recipe::LayerKind::Crowd;
            ReadCommon(r, layer);
            // Needed because Integer would return its fallback of 0 unchecked for a missing key,
            // giving a crowd without voices.
            if (!r.Has("count")) Fail(r.Field("count"), "missing (how many voices)");
            layer.count = r.Integer("count", 0, 1, 512);
            layer.voice = ParseVoiceObject(r, PitchRule::Forbidden, LengthRule::Forbidden);
            // The voice has to be parsed before "pitch", since its oscillator decides whether that
            // range is required or refused.
            const bool noise = layer.voice.wave == Recipe::Waveform::Noise;
            if (noise && r.Has("pitch")) Fail(r.Field("pitch"), "a noise crowd has no pitch");
            // CheckedNumber accepts its upper limit, so one hertz is taken off to stay below half
            // the sample rate: at 44100 the highest pitch is 22049 Hz.
            if (!noise) layer.pitch = ParseRange(r, "pitch", kPositive, _nyquist - 1.0, true);
            layer.onset = ParseRange(r, "onset", 0.0, SoundRecipeParser::kMaxDuration, false);
            layer.length = ParseRange(r, "length", kPositive, SoundRecipeParser::kMaxDuration, true);
            layer.glide = ParseRange(r, "glide", -48.0, 48.0, false);
        } else {
            Fail(Join(path, "type"),
                 "unknown layer type \"" + type + "\" (expected tone, sequence, pattern or crowd)");
        }
        return layer;
    }

private:
    double Frequency(const ObjectReader& r, std::string_view key, bool required) const {
        if (!r.Has(key) && !required) return 0.0;
        // No upper limit is given here, because the one that matters excludes its own value and
        // gets a message that names the sample rate.
        const double f = r.RequiredNumber(key, kPositive, kHuge);
        if (f >= _nyquist)
            Fail(r.Field(key),
                 Describe(f) + " Hz is not below half the sample rate (" + Describe(_nyquist) + " Hz)");
        return f;
    }

    static Recipe::Curve ParseCurve(const ObjectReader& r, Recipe::Curve fallback) {
        return r.Choice("curve", fallback,
                        {{"linear", Recipe::Curve::Linear}, {"exponential", Recipe::Curve::Exponential}},
                        "curve");
    }

    static double TokenNumber(std::string_view text, const std::string& field, const std::string& token,
                              std::string_view what, double min, double max) {
        // strtod needs a terminated string, which a view into a longer token is not; the copy also
        // stops it from reading past the part.
        const std::string s(text);
        char* end = nullptr;
        const double v = std::strtod(s.c_str(), &end);
        // strtod must have used up the whole part, so "2x" fails. The empty test stands apart
        // because for "" the end pointer equals both start and end and would pass.
        if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v))
            Fail(field, token + ": " + std::string(what) + " \"" + s + "\" is not a number");
        if (v < min || v > max)
            Fail(field, token + ": " + std::string(what) + " must be within " + Describe(min) + ".." +
                            Describe(max));
        return v;
    }

    double NameOrNumber(std::string_view name, const std::string& field, const std::string& token) const {
        // The first character decides: "67" is read as a MIDI number and "C4" as a name. The cast
        // to unsigned char keeps isdigit defined for bytes above 127.
        if (!name.empty() && (std::isdigit(static_cast<unsigned char>(name[0])) != 0))
            return TokenNumber(name, field, token, "MIDI number", 0.0, 127.0);
        const auto midi = Pitch::MidiFromName(name);
        if (!midi) Fail(field, token + ": unknown note name \"" + std::string(name) + "\"");
        return *midi;
    }

    // Reads the fields that all four layer types share; their key lists must each include these
    // names, or ObjectReader refuses them.
    void ReadCommon(const ObjectReader& r, Recipe::Layer& layer) const {
        layer.start = r.Number("start", 0.0, 0.0, SoundRecipeParser::kMaxDuration);
        layer.gain = r.Number("gain", 1.0, 0.0, 16.0);
        // Without the key the seed stays 0 here and Parse fills it in. Parse looks at the JSON and
        // not at the value, so a seed written as 0 is kept.
        if (r.Has("seed"))
            layer.seed = static_cast<std::uint32_t>(r.Integer("seed", 0, 0, std::numeric_limits<int>::max()));
        layer.filters = ParseFilters(r);
        if (r.Has("echo")) layer.echo = ParseEcho(r.At("echo"), r.Field("echo"));
    }

    static void ReadTempo(const ObjectReader& r, Recipe::Layer& layer) {
        // The lower limit also keeps the division by tempo in MusicalLength sound: a beat lasts
        // from 0.15 s at 400 to 3 s at 20.
        layer.tempo = r.RequiredNumber("tempo", 20.0, 400.0);
        layer.repeat = r.Integer("repeat", 1, 1, 256);
    }

    // Reads the instrument from its own object, with its own list of keys, so errors point to a
    // path such as "layers[0].voice.wave".
    Recipe::Voice ParseVoiceObject(const ObjectReader& r, PitchRule pitch, LengthRule length) const {
        if (!r.Has("voice")) Fail(r.Field("voice"), "missing (the instrument: at least a \"wave\")");
        ObjectReader v(r.At("voice"), r.Field("voice"),
                       {"wave", "noise", "duty", "frequency", "note", "sweep", "vibrato", "tremolo", "unison",
                        "drive", "envelope", "filters", "duration"});
        Recipe::Voice voice = ParseVoice(v, pitch, length);
        // These filters belong to the voice; the layer's own list was read by ReadCommon and is
        // kept apart.
        voice.filters = ParseFilters(v);
        return voice;
    }

    double _nyquist;
};

std::string CleanJsonMessage(const std::string& what) {
    // nlohmann prefixes "[json.exception.parse_error.101] "; the rest already says line and column.
    const std::size_t close = what.find("] ");
    // A search from position 0 backwards can match only at the start, so this tests for the
    // prefix; a message without it passes through whole.
    return close != std::string::npos && what.rfind("[json.exception", 0) == 0 ? what.substr(close + 2)
                                                                               : what;
}

// Joins the parts as "source: field: message", leaving the field out when the problem is not tied
// to one, as with broken JSON.
SoundRecipeParser::Result Failure(std::string_view source, const std::string& field,
                                  const std::string& message) {
    return Error{std::string(source) + ": " + (field.empty() ? "" : field + ": ") + message};
}
} // namespace

SoundRecipeParser::Result SoundRecipeParser::Parse(std::string_view text, std::string_view source) {
    json document;
    try {
        // Only the JSON step sits in this try block, so a syntax error is told apart from a recipe
        // that is well formed but wrong.
        document = ParseJson(text);
    } catch (const json::exception& e) {
        return Failure(source, "", "not valid JSON: " + CleanJsonMessage(e.what()));
    }
    return Parse(document, source);
}

SoundRecipeParser::Result SoundRecipeParser::Parse(const json& document, std::string_view source) {
    try {
        // The empty path makes top-level fields appear in messages by their bare names.
        ObjectReader top(document, "", {"sampleRate", "duration", "loop", "gain", "peak", "seed", "layers"});
        Recipe recipe;
        recipe.sampleRate = top.Integer("sampleRate", 44100, 8000, 96000);
        // Read only if present, so that 0 keeps its meaning of "as long as the layers need"; a
        // duration written as 0 is refused.
        if (top.Has("duration")) recipe.duration = top.RequiredNumber("duration", kPositive, kMaxDuration);
        recipe.loop = top.Bool("loop", false);
        recipe.gain = top.Number("gain", 1.0, 0.0, 16.0);
        // In decibels, so 0 is the highest level and the range runs downwards. Without the key it
        // stays unset, which differs from 0.
        if (top.Has("peak")) recipe.peakDb = top.RequiredNumber("peak", -60.0, 0.0);
        recipe.seed = static_cast<std::uint32_t>(top.Integer("seed", 1, 0, std::numeric_limits<int>::max()));
        if (!top.Has("layers")) Fail("layers", "missing (a list of layers)");
        const json& layers = top.At("layers");
        if (!layers.is_array()) Fail("layers", "expected a list of layers");
        if (layers.empty()) Fail("layers", "no layers: the clip would be silent");
        if (layers.size() > 64) Fail("layers", "at most 64 layers");
        // Built only now, when the sample rate has been checked.
        const Parser parser(recipe.sampleRate);
        for (std::size_t i = 0; i < layers.size(); ++i) {
            Recipe::Layer layer = parser.ParseLayer(layers[i], Index("layers", i));
            // A layer without a seed gets one from the recipe's seed and its place, so the result
            // repeats from run to run while layers differ. With recipe seed 1 the first gets
            // 2654435761 + 40503 = 2654476264. The arithmetic is unsigned and wraps on overflow.
            // Moving a layer in the list changes its derived seed.
            if (!layers[i].contains("seed"))
                layer.seed = recipe.seed * 2654435761u + static_cast<std::uint32_t>(i + 1) * 40503u;
            // Repeats, many notes and long echoes can each pass their own limits and still add up
            // to too much, so the sum is checked. Tails count here even for a loop, where Length
            // leaves them out, and a set recipe duration does not lift the limit.
            if (layer.start + layer.MusicalLength() + layer.TailLength() > kMaxDuration)
                Fail(Index("layers", i), "lasts longer than " + Describe(kMaxDuration) + " s");
            recipe.layers.push_back(std::move(layer));
        }
        return recipe;
    } catch (const RecipeError& e) {
        return Failure(source, e.field, e.message);
    } catch (const std::exception& e) {
        return Failure(source, "", std::string("could not be read: ") + e.what());
    }
}
} // namespace engine
