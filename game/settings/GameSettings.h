#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace Vantoro {

/// The player's choices of the settings panel: effects and music volume, vibration. Kept in
/// settings-game.json in the data folder, beside the save folder rather than in it, so that resetting
/// progress keeps them.
class GameSettings {
public:
    static constexpr const char* kFileName = "settings-game.json";

    float effectsVolume = 1.0f;
    float musicVolume = 0.8f;
    bool vibration = true;

    /// Reads the folder's file. A missing file gives the defaults quietly; a damaged file or field gives
    /// the defaults (for the whole file or that field) and says why in `error`.
    static GameSettings Load(const std::filesystem::path& folder, std::string& error);
    /// Writes through a temporary file, so a crash never leaves half a file. Empty on success.
    std::string Save(const std::filesystem::path& folder) const;

    /// The settings in force, read from the persistent-data folder on first use (a damaged file is
    /// logged as an error).
    static const GameSettings& Current();
    /// Change one setting and write the file at once.
    static void SetEffectsVolume(float volume);
    static void SetMusicVolume(float volume);
    static void SetVibration(bool on);
    /// Grows with every change, so appliers can poll instead of subscribing.
    static uint64_t Revision() { return _revision; }
    /// Forgets the loaded settings (tests; a new data folder).
    static void ResetForTests();

private:
    static void Store();
    static GameSettings _current;
    static bool _loaded;
    static uint64_t _revision;
};

} // namespace Vantoro
