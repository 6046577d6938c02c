/*
 * Starts the progress over by renaming the save folder to a free dated name beside it, then
 * reopening the save store and restarting through LevelSystem. The rename comes first and decides
 * the rest: on its error ResetProgress returns before the store or the scene is touched.
 */
#include "game/settings/ProgressReset.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Trace.h"
#include "game/foundation/SaveSystem.h"
#include "game/match/LevelSystem.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace Vantoro {

fs::path ProgressReset::KeepOldSave(const fs::path& saveFolder, std::time_t now, std::string& error) {
    error.clear();
    std::error_code ec;
    fs::path folder = saveFolder;
    if (!folder.has_filename()) folder = folder.parent_path(); // "…/bin/" names the folder "bin"
    if (!fs::exists(folder, ec)) return {};
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
    const std::string base = folder.filename().string() + "-" + stamp;
    fs::path target = folder.parent_path() / base;
    // With "bin-2026-12-25-083000" taken, this tries the same name with "-2", then "-3", and stops
    // at the first free one, so an earlier kept save is not the target of the move.
    for (int n = 2; fs::exists(target, ec); ++n)
        target = folder.parent_path() / fmt::format("{}-{}", base, n);
    // The error_code form reports a failed move as a value, which becomes the message below, and
    // does not throw.
    fs::rename(folder, target, ec);
    if (ec) {
        error = fmt::format("cannot move {} to {} ({})", folder.string(), target.string(), ec.message());
        return {};
    }
    return target;
}

bool ProgressReset::ResetProgress() {
    const fs::path folder =
        fs::path(engine::Paths::PersistentDataPath()) / std::string(CommonUI::SaveSystem::saveFolderName);
    std::string error;
    const fs::path kept = KeepOldSave(folder, std::time(nullptr), error);
    // The text decides, not the path: an empty path also means there was no folder to keep, and
    // then the reset goes on.
    if (!error.empty()) {
        engine::Log::Error("Reset progress: " + error + "; nothing was erased");
        return false;
    }
    if (!kept.empty()) engine::Log::Infof("Reset progress: the old save is kept in {}", kept.string());
    engine::Trace::Emit("save", {{"op", "reset"}, {"kept", kept.filename().string()}});
    CommonUI::SaveSystem::Reopen();
    LevelSystem::Restart();
    return true;
}

} // namespace Vantoro
