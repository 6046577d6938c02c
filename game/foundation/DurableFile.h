#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace CommonUI {

/// Whole-file writes that a crash or a power loss cannot tear: the file always holds either its
/// old or its new content.
class DurableFile {
public:
    /// The start of the scratch files a replacement of `name` is written to first; each write adds
    /// a unique ending, so two writers of one file never share one.
    static std::string TemporaryPrefix(const std::string& name) { return name + ".tmp-"; }

    /// Creates `folder` when missing, writes `bytes` to a new scratch file folder +
    /// TemporaryPrefix(name) + unique ending, flushes it to disk, renames it over folder + name and
    /// flushes the folder. Costs two disk flushes. Returns the reason on failure; the old file is
    /// then untouched and the scratch file is gone.
    static std::optional<std::string> Replace(const std::string& folder, const std::string& name,
                                              std::span<const std::uint8_t> bytes);

    /// Whether Replace flushes to disk (on unless switched off). Off only for a data folder that is
    /// thrown away when its run ends, as the level checker's: there a flush guards nothing, and the
    /// flushes were most of the run's waiting. Replace still writes whole files and renames them.
    static void SetFlushes(bool on) { _flushes = on; }
    static bool Flushes() { return _flushes; }

    /// Removes the scratch files of `folder` (names holding TemporaryPrefix's ending) last written
    /// more than `minimumAgeSeconds` ago: what writes cut short by a crash left. Younger ones may
    /// belong to a write still under way and stay. Returns how many went.
    static int RemoveStaleTemporaries(const std::string& folder, double minimumAgeSeconds);

    /// Reads a whole file into `out`; returns the reason on failure.
    static std::optional<std::string> Read(const std::string& path, std::vector<std::uint8_t>& out);

private:
    static inline bool _flushes = true;
};

} // namespace CommonUI
