#pragma once

#include "game/foundation/nrbf/Result.h"
#include "game/foundation/nrbf/SaveTables.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace CommonUI::Nrbf {

inline constexpr std::string_view kSaveDataClass = "CommonUI.SaveSystem+SaveData";

/// The main file: a CommonUI.SaveSystem+SaveData record whose members Ints and Strings are the
/// runtime's generic dictionaries (both share the one default string comparer, as in the game).
Result<std::vector<std::uint8_t>> EncodeSaveData(const SaveTables& tables);
/// Same, for tables kept apart (the store writes its live tables without copying them).
Result<std::vector<std::uint8_t>> EncodeSaveData(const IntTable& ints, const StringTable& strings);
/// Same, with each map's entries taken in ascending key order, version = entry count.
Result<std::vector<std::uint8_t>>
EncodeSaveData(const std::map<std::string, std::int32_t>& ints,
               const std::map<std::string, std::optional<std::string>>& strings);
/// Binds the root record by class name and its two members by name. A stream whose root is
/// another type is a WrongType error; a damaged one is Malformed.
Result<SaveTables> DecodeSaveData(std::span<const std::uint8_t> bytes);

/// A dictionary as the root object (the layout the runtime gives Dictionary<string, int> and
/// Dictionary<string, string> on their own).
Result<std::vector<std::uint8_t>> EncodeDictionary(const IntTable& table);
Result<std::vector<std::uint8_t>> EncodeDictionary(const StringTable& table);
Result<IntTable> DecodeIntDictionary(std::span<const std::uint8_t> bytes);
Result<StringTable> DecodeStringDictionary(std::span<const std::uint8_t> bytes);

} // namespace CommonUI::Nrbf
