#pragma once

#include "game/foundation/Logger.h"
#include "game/foundation/SaveRecord.h"
#include "game/foundation/nrbf/SaveDataCodec.h"
#include "game/foundation/nrbf/SaveTable.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace CommonUI {

/// The game's persistence: a process-wide table of integers and strings mirrored to the file
/// "Prefs", plus records and single values in files of their own, all in the "bin" folder of the
/// persistent-data folder. Everything is static; the table is loaded on first use.
class SaveSystem {
public:
    /// The main table. The two tables are independent: one key may hold an integer and a string.
    struct SaveData {
        Nrbf::IntTable Ints;
        Nrbf::StringTable Strings;
        bool operator==(const SaveData&) const = default;
    };

    static constexpr std::string_view saveFolderName = "bin";
    static constexpr std::string_view dataSaveFileName = "Prefs";

    /// The integer under key, or 0.
    static std::int32_t GetInt(std::string_view key);
    /// The string under key; no value when the string table lacks the key (or holds null).
    static std::optional<std::string> GetString(std::string_view key);
    /// Whether either table holds key.
    static bool HasKey(std::string_view key);
    /// Stores the value and rewrites the whole main file (one durable write, ~1 ms).
    static void SetInt(std::string_view key, std::int32_t value);
    static void SetString(std::string_view key, std::optional<std::string> value);

    /// Writes data as the whole content of the file `key` in the save folder.
    template <Saveable T> static void Save(std::string_view key, const T& data) {
        EnsureInitialised();
        SaveRecordFile(key, EncodeSaveRecord(data));
    }
    /// The record stored in the file `key` when it is a T; no value when the file is missing,
    /// damaged or holds another type.
    template <Saveable T> static std::optional<T> Load(std::string_view key) {
        EnsureInitialised();
        std::optional<T> loaded;
        LoadRecordFile(key, [&loaded](std::span<const std::uint8_t> bytes) -> std::optional<Nrbf::Error> {
            auto decoded = DecodeSaveRecord<T>(bytes);
            if (!decoded) return decoded.GetError();
            loaded = std::move(*decoded);
            return std::nullopt;
        });
        return loaded;
    }
    /// The same under the type's full platform name.
    template <Saveable T> static void Save(const T& data) { Save<T>(SaveRecordName<T>(), data); }
    template <Saveable T> static std::optional<T> Load() { return Load<T>(SaveRecordName<T>()); }
    static bool FileExists(std::string_view fileName);

    /// One value as the whole content of the file `key`.
    static void SetIntF(std::string_view key, std::int32_t value);
    /// 0 when the file is missing or unreadable.
    static std::int32_t GetIntF(std::string_view key);
    static void SetStringF(std::string_view key, const std::string& value);
    static std::optional<std::string> GetStringF(std::string_view key);

    /// Forgets the loaded table, so that the next use initialises the store again against the
    /// persistent-data folder then in force.
    static void ResetForTests();
    /// Forgets the loaded table; the next use reads the save folder afresh (after a progress reset).
    static void Reopen() { ResetForTests(); }

private:
    /// How reading a file went.
    enum class ReadOutcome { Missing, Read, WrongType, Damaged, Unreadable };
    using Decoder = std::function<std::optional<Nrbf::Error>(std::span<const std::uint8_t>)>;

    static void EnsureInitialised();
    static void SaveMainFile(std::string_view key);
    static void SaveRecordFile(std::string_view key, const Nrbf::Result<std::vector<std::uint8_t>>& bytes);
    static ReadOutcome LoadRecordFile(std::string_view key, const Decoder& decode);
    /// Writes a whole file of the save folder, unless saving to it is off; keeps a damaged one aside first.
    static void WriteFile(const std::string& name, std::span<const std::uint8_t> bytes);
    static void KeepDamagedFile(const std::string& name, const std::string& reason);
    /// A file that exists but could not be opened or read: saving to it stops for this run.
    static void NoteUnreadable(const std::string& name, const std::string& reason);

    static inline std::string savePath;
    static inline SaveData saveData;
    static inline bool _initialised = false;
    /// Files found damaged (or of another type), with why: kept aside before they are replaced.
    static inline std::map<std::string, std::string, std::less<>> _damagedFiles;
    /// Files that exist but could not be read: never replaced, so nothing a retry could read is lost.
    static inline std::set<std::string, std::less<>> _unreadableFiles;
};

/// The main table is stored through the dictionary codec, not as a declared record.
template <> struct SaveRecord<SaveSystem::SaveData> {
    static std::string TypeName() { return std::string(Nrbf::kSaveDataClass); }
    static Nrbf::Result<std::vector<std::uint8_t>> Encode(const SaveSystem::SaveData& data) {
        return Nrbf::EncodeSaveData(data.Ints, data.Strings);
    }
    static Nrbf::Result<SaveSystem::SaveData> Decode(std::span<const std::uint8_t> bytes) {
        auto tables = Nrbf::DecodeSaveData(bytes);
        if (!tables) return tables.GetError();
        return SaveSystem::SaveData{std::move(tables->ints), std::move(tables->strings)};
    }
};

} // namespace CommonUI
