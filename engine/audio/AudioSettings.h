#pragma once

#include <filesystem>
#include <string>

namespace engine {
/// The player's master volume and mute, kept in settings-audio.json in the data folder (beside,
/// not inside, the save files, so wiping a save keeps the sound settings).
class AudioSettings {
public:
    static constexpr const char* kFileName = "settings-audio.json";

    float masterVolume = 1.0f;
    bool muted = false;

    /// Reads the folder's settings file. A missing file gives the defaults quietly; a damaged one
    /// gives the defaults and a message in error.
    static AudioSettings Load(const std::filesystem::path& folder, std::string& error);
    /// Writes the file (through a temporary file, so a crash never leaves half of one). Returns an
    /// empty string on success, else what went wrong.
    std::string Save(const std::filesystem::path& folder) const;
};
} // namespace engine
