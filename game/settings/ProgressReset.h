#pragma once

#include <ctime>
#include <filesystem>
#include <string>

namespace Vantoro {

/// Starting the progress over without losing it: the save folder is moved aside under a dated name
/// ("bin-2026-12-25-083000"), so a slip can be undone by moving it back.
class ProgressReset {
public:
    /// Moves `saveFolder` to a dated sibling (a suffix "-2", "-3", ... when that name is taken) and
    /// returns the new path. Nothing to keep (no folder) gives an empty path and no error; a failure
    /// gives an empty path and the reason in `error`, and leaves the folder where it was.
    static std::filesystem::path KeepOldSave(const std::filesystem::path& saveFolder, std::time_t now,
                                             std::string& error);
    /// The whole reset of a running game: keeps the old save folder, makes the save store start empty,
    /// and reloads the start scene. False (logged) when the old folder could not be kept; then nothing
    /// is erased.
    static bool ResetProgress();
};

} // namespace Vantoro
