#pragma once

#include "engine/audio/AudioClip.h"

#include <filesystem>
#include <string>

namespace engine {
/// Writes clips as 16-bit PCM WAV files, for listening to what the synthesiser made.
class WavWriter {
public:
    /// Returns an empty string on success, else what went wrong.
    static std::string Write(const AudioClip& clip, const std::filesystem::path& file);
};
} // namespace engine
