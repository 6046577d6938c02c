#include "game/foundation/SaveSystem.h"

#include "game/foundation/DurableFile.h"
#include "game/foundation/nrbf/ValueRoots.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Trace.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>

namespace CommonUI {

namespace {

constexpr std::string_view kDamagedSuffix = ".damaged";

void TraceSave(std::string_view file, std::string_view key) {
    engine::Trace::Emit("save", {{"file", std::string(file)}, {"key", std::string(key)}});
}

bool IsFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Input/output errors are not the store's to handle; they are reported and the game goes on.
void ReportWriteError(const std::string& reason) {
    engine::Log::Error("SaveSystem: " + reason);
}

} // namespace

void SaveSystem::EnsureInitialised() {
    if (_initialised) return;
    _initialised = true;
    savePath = engine::Paths::PersistentDataPath() + "/" + std::string(saveFolderName) + "/";
    saveData = SaveData{};
    std::optional<SaveData> loaded;
    const ReadOutcome outcome = LoadRecordFile(
        dataSaveFileName, [&loaded](std::span<const std::uint8_t> bytes) -> std::optional<Nrbf::Error> {
            auto decoded = DecodeSaveRecord<SaveData>(bytes);
            if (!decoded) return decoded.GetError();
            loaded = std::move(*decoded);
            return std::nullopt;
        });
    saveData = loaded ? std::move(*loaded) : SaveData{};
    _mainFileUnreadable = outcome == ReadOutcome::Damaged || outcome == ReadOutcome::WrongType ||
                          outcome == ReadOutcome::Unreadable;
}

void SaveSystem::ResetForTests() {
    _initialised = false;
    _mainFileUnreadable = false;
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
    return value ? *value : std::nullopt;
}

bool SaveSystem::HasKey(std::string_view key) {
    EnsureInitialised();
    return saveData.Ints.Contains(key) || saveData.Strings.Contains(key);
}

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
    if (!bytes) {
        Logger::Log("Save failed. Error: " + bytes.GetError().message);
        return;
    }
    if (_mainFileUnreadable) KeepDamagedMainFile();
    if (auto error = DurableFile::Replace(savePath, std::string(dataSaveFileName), *bytes))
        ReportWriteError(*error);
}

void SaveSystem::KeepDamagedMainFile() {
    _mainFileUnreadable = false;
    const std::string mainFile = savePath + std::string(dataSaveFileName);
    const std::string kept = mainFile + std::string(kDamagedSuffix);
    if (!IsFile(mainFile)) return;
    if (std::rename(mainFile.c_str(), kept.c_str()) == 0)
        engine::Log::Error("SaveSystem: the save file " + mainFile +
                           " could not be read and is replaced; its old content is kept in " + kept);
    else
        engine::Log::Error("SaveSystem: the save file " + mainFile +
                           " could not be read and is replaced; keeping a copy in " + kept + " failed");
}

void SaveSystem::SaveRecordFile(std::string_view key, const Nrbf::Result<std::vector<std::uint8_t>>& bytes) {
    const std::string name(key);
    Logger::Log("Saving to " + savePath + name);
    TraceSave(key, key);
    if (!bytes) {
        Logger::Log("Save failed. Error: " + bytes.GetError().message);
        return;
    }
    if (auto error = DurableFile::Replace(savePath, name, *bytes)) ReportWriteError(*error);
}

SaveSystem::ReadOutcome SaveSystem::LoadRecordFile(std::string_view key, const Decoder& decode) {
    const std::string path = savePath + std::string(key);
    Logger::Log("Loading from " + path);
    if (!IsFile(path)) return ReadOutcome::Missing;
    std::vector<std::uint8_t> bytes;
    if (auto error = DurableFile::Read(path, bytes)) {
        engine::Log::Error("SaveSystem: " + *error);
        return ReadOutcome::Unreadable;
    }
    const std::optional<Nrbf::Error> error = decode(bytes);
    if (!error) return ReadOutcome::Read;
    if (error->code == Nrbf::ErrorCode::WrongType) return ReadOutcome::WrongType;
    Logger::Log("Load failed. Error: " + error->message);
    return ReadOutcome::Damaged;
}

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
    if (auto error = DurableFile::Replace(savePath, name, *bytes)) ReportWriteError(*error);
}

std::int32_t SaveSystem::GetIntF(std::string_view key) {
    EnsureInitialised();
    const std::string path = savePath + std::string(key);
    if (!IsFile(path)) return 0;
    std::vector<std::uint8_t> bytes;
    if (auto error = DurableFile::Read(path, bytes)) {
        engine::Log::Error("SaveSystem: " + *error);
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
        engine::Log::Error("SaveSystem: " + *error);
        return std::nullopt;
    }
    auto value = Nrbf::DecodeStringRoot(bytes);
    if (value) return std::move(*value);
    if (value.GetError().code != Nrbf::ErrorCode::WrongType)
        engine::Log::Info("Load failed. Error: " + value.GetError().message);
    return std::nullopt;
}

} // namespace CommonUI
