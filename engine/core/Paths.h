#pragma once

#include <cstddef>
#include <string>

namespace engine {

/// Where the game reads its assets and keeps its persistent data.
class Paths {
public:
    /// The assets folder: --assets, $VANTORO_ASSETS, "assets" beside the program, the installed
    /// "../share/vantoro" beside the program's bin folder, or the source tree's.
    static const std::string& AssetRoot();
    static void SetAssetRoot(std::string dir);
    /// Absolute path of a file under the assets folder.
    static std::string Asset(const std::string& relative);
    /// The persistent-data folder: --data-dir, or $XDG_DATA_HOME/vantoro (~/.local/share/vantoro). Created on
    /// demand.
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string dir);
    static bool EnsureDirectory(const std::string& dir);
    /// Reads a whole file; false when it cannot be read.
    static bool ReadFile(const std::string& path, std::string& out);
    /// Reads a whole regular file of at most `maxBytes`; otherwise false with the reason in `error`
    /// (a FIFO, a device or a folder is refused without blocking on it or reading it).
    static bool ReadRegularFile(const std::string& path, std::string& out, std::size_t maxBytes,
                                std::string& error);
    static void SetProgramPath(const std::string& argv0);
    /// The installed assets of a program in `programDir` (PREFIX/bin -> PREFIX/share/vantoro); empty when
    /// that folder holds no scene list.
    static std::string InstalledAssetRoot(const std::string& programDir);
};

} // namespace engine
