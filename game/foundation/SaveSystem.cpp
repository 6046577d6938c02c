/*
 * Mirrors an in-memory table of integers and strings to one main file, and reads and writes other
 * files of the same folder as single whole values. The getters and setters run EnsureInitialised
 * first, because the file helpers build their paths from the folder it sets. LoadRecordFile sorts
 * failures by file name into two shared collections, and WriteFile consults both: content that was
 * read but not decoded is set aside before it is replaced, while a file that could not be read is
 * left alone. Failures end as log lines and default values, not as errors for the caller.
 */
#include "game/foundation/SaveSystem.h"

#include "game/foundation/DurableFile.h"
#include "game/foundation/nrbf/ValueRoots.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Trace.h"

#include <cerrno>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <ctime>
#include <filesystem>

#include <unistd.h>

namespace CommonUI {

namespace {

constexpr std::string_view kDamagedSuffix = ".damaged";
// Older than any save could take: a scratch file this old belongs to no write under way.
constexpr double kStaleTemporarySeconds = 60.0;

// For a table write, file is the main file and key the changed entry; for a value in its own file,
// both are the file name.
void TraceSave(std::string_view file, std::string_view key) {
    engine::Trace::Emit("save", {{"file", std::string(file)}, {"key", std::string(key)}});
}

// The error_code overload makes a failed status query count as "no file" instead of throwing.
bool IsFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Input/output errors are not the store's to handle; they are reported and the game goes on.
void ReportWriteError(const std::string& reason) {
    engine::Log::Error("SaveSystem: " + reason);
}

} // namespace

// The path must be set before the cleanup and the load, which both use it. A missing or damaged
// main file gives an empty table; if the file could not be read, the table works in memory only,
// since writes to it are then dropped.
void SaveSystem::EnsureInitialised() {
    if (_initialised) return;
    _initialised = true;
    savePath = engine::Paths::PersistentDataPath() + "/" + std::string(saveFolderName) + "/";
    // Scratch files of saves a crash cut short would otherwise pile up, one per crash.
    DurableFile::RemoveStaleTemporaries(savePath, kStaleTemporarySeconds);
    saveData = SaveData{};
    std::optional<SaveData> loaded;
    LoadRecordFile(dataSaveFileName,
                   [&loaded](std::span<const std::uint8_t> bytes) -> std::optional<Nrbf::Error> {
                       auto decoded = DecodeSaveRecord<SaveData>(bytes);
                       if (!decoded) return decoded.GetError();
                       // Filled only after a complete decode, so a failed load never leaves half a
                       // table behind.
                       loaded = std::move(*decoded);
                       return std::nullopt;
                   });
    saveData = loaded ? std::move(*loaded) : SaveData{};
}

// Touches memory only. Clearing both collections also lifts the write stop on unreadable files,
// and the next call loads the main file again.
void SaveSystem::ResetForTests() {
    _initialised = false;
    _damagedFiles.clear();
    _unreadableFiles.clear();
    savePath.clear();
    saveData = SaveData{};
}

std::int32_t SaveSystem::GetInt(std::string_view key) {
    EnsureInitialised();
    const std::int32_t* value = saveData.Ints.Find(key);
    return value ? *value : 0;
}

std::optional<std::string> SaveSystem::GetString(std::string_view key) {
    EnsureInitialised();
    const std::optional<std::string>* value = saveData.Strings.Find(key);
    // A missing key and a stored null both come back as no value; HasKey tells them apart.
    return value ? *value : std::nullopt;
}

bool SaveSystem::HasKey(std::string_view key) {
    EnsureInitialised();
    return saveData.Ints.Contains(key) || saveData.Strings.Contains(key);
}

// The table changes before the file does, so a failed write still leaves the new value readable in
// this run, and the next successful write carries it too, as the whole table goes out each time.
void SaveSystem::SetInt(std::string_view key, std::int32_t value) {
    EnsureInitialised();
    saveData.Ints.Set(std::string(key), value);
    SaveMainFile(key);
}

void SaveSystem::SetString(std::string_view key, std::optional<std::string> value) {
    EnsureInitialised();
    saveData.Strings.Set(std::string(key), std::move(value));
    SaveMainFile(key);
}

void SaveSystem::SaveMainFile(std::string_view key) {
    TraceSave(dataSaveFileName, key);
    const auto bytes = EncodeSaveRecord(saveData);
    // Returning here leaves the previous file as it was.
    if (!bytes) {
        Logger::Log("Save failed. Error: " + bytes.GetError().message);
        return;
    }
    WriteFile(std::string(dataSaveFileName), *bytes);
}

void SaveSystem::WriteFile(const std::string& name, std::span<const std::uint8_t> bytes) {
    if (_unreadableFiles.contains(name)) return; // said once, when it was found
    if (const auto damaged = _damagedFiles.find(name); damaged != _damagedFiles.end()) {
        // Copied because the erase below destroys the string the iterator points to.
        const std::string reason = damaged->second;
        _damagedFiles.erase(damaged);
        KeepDamagedFile(name, reason);
    }
    if (auto error = DurableFile::Replace(savePath, name, bytes)) ReportWriteError(*error);
}

void SaveSystem::KeepDamagedFile(const std::string& name, const std::string& reason) {
    const std::string file = savePath + name;
    if (!IsFile(file)) return;
    // Dated, and numbered within a second, so that a later damaged file never replaces a kept one.
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    // Fifteen characters and the terminator, well within the 32; UTC keeps the stamp independent
    // of the device's time zone.
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = file + std::string(kDamagedSuffix) + "-" + stamp;
    // The first name carries no number, the second ends in "-2", and so on up to "-999"; when all
    // are taken, the loop falls through to the failure message.
    for (int number = 1; number < 1000; ++number) {
        const std::string kept = number == 1 ? base : base + "-" + std::to_string(number);
        // A hard link never replaces an existing name, and the damaged file stays in place until the
        // new content is renamed over it.
        if (::link(file.c_str(), kept.c_str()) == 0) {
            engine::Log::Error("SaveSystem: the save file " + file + " could not be read (" + reason +
                               ") and is replaced; its old content is kept in " + kept);
            return;
        }
        // Only a taken name is worth another number; any other link error leads to the single
        // rename attempt below.
        if (errno == EEXIST) continue;
        // No hard links on this file system: a rename to a name checked to be free does the same.
        std::error_code ec;
        if (!std::filesystem::exists(kept, ec) && !ec && std::rename(file.c_str(), kept.c_str()) == 0) {
            engine::Log::Error("SaveSystem: the save file " + file + " could not be read (" + reason +
                               ") and is replaced; its old content is kept in " + kept);
            return;
        }
        break;
    }
    engine::Log::Error("SaveSystem: the save file " + file + " could not be read (" + reason +
                       ") and is replaced; keeping a copy of it failed");
}

void SaveSystem::NoteUnreadable(const std::string& name, const std::string& reason) {
    // A name already noted is not logged again.
    if (!_unreadableFiles.insert(name).second) return;
    engine::Log::Error("SaveSystem: " + reason + "; saving to " + savePath + name +
                       " is off until the game restarts, so that it is not replaced");
}

void SaveSystem::SaveRecordFile(std::string_view key, const Nrbf::Result<std::vector<std::uint8_t>>& bytes) {
    const std::string name(key);
    Logger::Log("Saving to " + savePath + name);
    TraceSave(key, key);
    if (!bytes) {
        Logger::Log("Save failed. Error: " + bytes.GetError().message);
        return;
    }
    WriteFile(name, *bytes);
}

// Callers must have set the folder path: this cannot call EnsureInitialised, which itself loads
// through here. The decoder hands its value over through what it captured and returns only an
// error, or nothing on success.
SaveSystem::ReadOutcome SaveSystem::LoadRecordFile(std::string_view key, const Decoder& decode) {
    const std::string name(key);
    const std::string path = savePath + name;
    Logger::Log("Loading from " + path);
    if (!IsFile(path)) return ReadOutcome::Missing;
    std::vector<std::uint8_t> bytes;
    if (auto error = DurableFile::Read(path, bytes)) {
        NoteUnreadable(name, *error);
        return ReadOutcome::Unreadable;
    }
    const std::optional<Nrbf::Error> error = decode(bytes);
    if (!error) {
        // A good read cancels an earlier damage note, so the next write replaces the file without
        // keeping a copy.
        _damagedFiles.erase(name);
        return ReadOutcome::Read;
    }
    if (error->code == Nrbf::ErrorCode::WrongType) {
        // An intact record of another type is noted like a damaged one, so the next write keeps it
        // aside as well.
        _damagedFiles[name] = "it holds another type of record";
        return ReadOutcome::WrongType;
    }
    _damagedFiles[name] = error->message;
    Logger::Log("Load failed. Error: " + error->message);
    return ReadOutcome::Damaged;
}

// Tells only that a regular file is there; its content may still fail to decode.
bool SaveSystem::FileExists(std::string_view fileName) {
    EnsureInitialised();
    return IsFile(savePath + std::string(fileName));
}

void SaveSystem::SetIntF(std::string_view key, std::int32_t value) {
    EnsureInitialised();
    SaveRecordFile(key, Nrbf::EncodeInt32Root(value));
}

void SaveSystem::SetStringF(std::string_view key, const std::string& value) {
    EnsureInitialised();
    const std::string name(key);
    TraceSave(key, key);
    const auto bytes = Nrbf::EncodeStringRoot(value);
    if (!bytes) {
        engine::Log::Info("Save failed. Error: " + bytes.GetError().message);
        return;
    }
    WriteFile(name, *bytes);
}

// A stored 0, a missing file and a failed read all give 0; FileExists tells a missing file apart.
std::int32_t SaveSystem::GetIntF(std::string_view key) {
    EnsureInitialised();
    const std::string path = savePath + std::string(key);
    if (!IsFile(path)) return 0;
    std::vector<std::uint8_t> bytes;
    if (auto error = DurableFile::Read(path, bytes)) {
        NoteUnreadable(std::string(key), *error);
        return 0;
    }
    const auto value = Nrbf::DecodeInt32Root(bytes);
    if (value) return *value;
    if (value.GetError().code == Nrbf::ErrorCode::WrongType)
        engine::Log::Error("SaveSystem.GetIntF: " + path + " does not hold an integer");
    else
        engine::Log::Info("Load failed. Error: " + value.GetError().message);
    return 0;
}

std::optional<std::string> SaveSystem::GetStringF(std::string_view key) {
    EnsureInitialised();
    const std::string path = savePath + std::string(key);
    if (!IsFile(path)) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    if (auto error = DurableFile::Read(path, bytes)) {
        NoteUnreadable(std::string(key), *error);
        return std::nullopt;
    }
    auto value = Nrbf::DecodeStringRoot(bytes);
    if (value) return std::move(*value);
    // Another type of content gives no value without a log line, whereas GetIntF logs it as an
    // error.
    if (value.GetError().code != Nrbf::ErrorCode::WrongType)
        engine::Log::Info("Load failed. Error: " + value.GetError().message);
    return std::nullopt;
}

} // namespace CommonUI
