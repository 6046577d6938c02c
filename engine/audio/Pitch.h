#pragma once

#include <optional>
#include <string_view>

namespace engine {
/// Note names and MIDI numbers in equal temperament, A4 = 440 Hz = MIDI 69.
class Pitch {
public:
    /// "C4" -> 60, "F#5", "Bb3", "c-1" -> 0; nullopt for anything else or outside 0..127.
    static std::optional<int> MidiFromName(std::string_view name);
    static double FrequencyFromMidi(double midi);
};
} // namespace engine
