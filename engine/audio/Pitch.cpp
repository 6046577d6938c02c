/*
 * Reads a note name from left to right as letter, accidentals and octave to form a MIDI number,
 * and converts MIDI numbers to hertz.
 */
#include "engine/audio/Pitch.h"

#include <cmath>

namespace engine {
std::optional<int> Pitch::MidiFromName(std::string_view name) {
    if (name.empty()) return std::nullopt;
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    char letter = name[0];
    if (letter >= 'a' && letter <= 'g') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitone[letter - 'A'];
    std::size_t i = 1;
    // Accidentals add up, so "C##4" gives 62.
    while (i < name.size() && (name[i] == '#' || name[i] == 'b')) {
        semitone += name[i] == '#' ? 1 : -1;
        ++i;
    }
    bool negative = false;
    if (i < name.size() && name[i] == '-') {
        negative = true;
        ++i;
    }
    if (i >= name.size() || name.size() - i > 2) return std::nullopt;
    int octave = 0;
    for (; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return std::nullopt;
        octave = octave * 10 + (name[i] - '0');
    }
    if (negative) octave = -octave;
    // Octave -1 starts at 0, so C4 is 12 * 5 + 0 = 60. The semitone may leave 0..11: "Cb4" gives
    // 59, the same as "B3".
    const int midi = 12 * (octave + 1) + semitone;
    if (midi < 0 || midi > 127) return std::nullopt;
    return midi;
}

double Pitch::FrequencyFromMidi(double midi) {
    return 440.0 * std::exp2((midi - 69.0) / 12.0);
}
} // namespace engine
