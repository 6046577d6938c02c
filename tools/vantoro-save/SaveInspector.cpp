/*
 * Sorts the files of a save folder into kinds, decodes them and answers the commands from the
 * result. Everything rests on InspectFile, which turns one file into a report with its kind, its
 * content as JSON and, where reading or decoding failed, the reason. Show and Check go over the
 * whole folder, while Get and Set look at the main file alone. Set hands the value to the game's
 * store and then inspects the file again to learn whether it arrived. The object holds just the
 * folder path, so each command reads the disk afresh.
 */
#include "tools/vantoro-save/SaveInspector.h"

#include "tools/vantoro-save/GraphJson.h"

#include "game/foundation/DurableFile.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/SaveSystem.h"
#include "game/foundation/nrbf/Reader.h"
#include "game/foundation/nrbf/SaveDataCodec.h"
#include "game/match/InfiniteLeagueSaveData.h"
#include "game/skins/SkinSaveData.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <functional>
#include <limits>

namespace VantoroSave {

using Json = nlohmann::ordered_json;
namespace Nrbf = CommonUI::Nrbf;
namespace fs = std::filesystem;

namespace {

const std::string kMainFile(CommonUI::SaveSystem::dataSaveFileName);
// Must stay below kMainFile: objects at namespace scope are initialized in the order they are
// defined within a file.
const std::string kKeptFile = kMainFile + ".damaged";

std::string Dump(const Json& json) {
    // Stored strings need not be valid UTF-8; the output must still be.
    return json.dump(2, ' ', false, Json::error_handler_t::replace);
}

// Both tables are present in the result even when they are empty, which lets Get look up a key in
// either without testing for the table first. A string entry without a value becomes null, which
// keeps it distinct from an empty text.
Json TablesJson(const Nrbf::SaveTables& tables) {
    Json ints = Json::object();
    for (const auto& entry : tables.ints.Entries())
        ints[entry.key] = entry.value;
    Json strings = Json::object();
    for (const auto& entry : tables.strings.Entries())
        strings[entry.key] = entry.value ? Json(*entry.value) : Json(nullptr);
    return Json{{"Ints", std::move(ints)}, {"Strings", std::move(strings)}};
}

// Decodes the bytes as a T just to see whether that works; the decoded record is dropped and the
// error message, if any, is the answer.
template <class T> std::optional<std::string> TypedDamage(std::span<const std::uint8_t> bytes) {
    auto decoded = CommonUI::DecodeSaveRecord<T>(bytes);
    if (decoded) return std::nullopt;
    return decoded.GetError().message;
}

// The record files the game reads, by file name, and how it reads them.
using TypedCheck = std::optional<std::string> (*)(std::span<const std::uint8_t>);
// Each record type is recognized under two names, a fixed one and the one SaveRecordName gives.
// For other names the result is empty, and InspectFile is then content with a file that decodes as
// a graph.
std::optional<TypedCheck> KnownRecord(const std::string& name) {
    if (name == "InfiniteLeague" || name == CommonUI::SaveRecordName<InfiniteLeagueSaveData>())
        return &TypedDamage<InfiniteLeagueSaveData>;
    if (name == Vantoro::SaveKeys::SkinData || name == CommonUI::SaveRecordName<Vantoro::SkinSaveData>())
        return &TypedDamage<Vantoro::SkinSaveData>;
    return std::nullopt;
}

std::optional<std::int32_t> ParseInt32(const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Text must be consumed to its end, so "12x" is refused, as are a leading space or plus sign,
    // which from_chars does not accept.
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    // The 64-bit parse leaves room to see the overflow: 2147483648 is read correctly and then
    // refused here, one above the largest 32-bit value.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace

SaveInspector::SaveInspector(std::string binFolder) : _binFolder(std::move(binFolder)) {}

bool SaveInspector::FolderExists() const {
    std::error_code ec;
    return fs::is_directory(_binFolder, ec);
}

// The name is appended to the folder as it is, hence the need for a trailing separator in the
// folder. A report that is still a Record after the name tests is a file of no special kind.
SaveInspector::FileReport SaveInspector::InspectFile(const std::string& name) const {
    FileReport report;
    report.name = name;
    const std::string path = _binFolder + name;
    std::error_code ec;
    // A file that does not exist ends up here as well. It gets no damage, so Set raises no warning
    // when there is no main file yet.
    if (!fs::is_regular_file(path, ec)) {
        report.kind = Kind::NotAFile;
        report.content = Json{{"note", "not a regular file"}};
        return report;
    }
    if (name == kMainFile)
        report.kind = Kind::MainFile;
    else if (name.starts_with(kKeptFile)) // dated and numbered: one per damaged file replaced
        report.kind = Kind::KeptDamaged;
    else if (name.ends_with(".tmp") || name.find(".tmp-") != std::string::npos)
        report.kind = Kind::Leftover;

    std::vector<std::uint8_t> bytes;
    if (auto error = CommonUI::DurableFile::Read(path, bytes)) {
        report.damage = *error;
        report.content = Json{{"error", *error}};
        return report;
    }
    // Returns before any decoding, since an interrupted write may have left half a file, and that
    // is not to be reported as damage.
    if (report.kind == Kind::Leftover) {
        report.content =
            Json{{"note", "left by an interrupted write; the game ignores it"}, {"bytes", bytes.size()}};
        return report;
    }
    if (report.kind == Kind::MainFile) {
        auto tables = Nrbf::DecodeSaveData(bytes);
        if (tables) {
            report.content = TablesJson(*tables);
            return report;
        }
        // No return here: the bytes may still decode as a plain object graph, and then the content
        // can be shown along with the error.
        report.damage = tables.GetError().message;
    }
    auto graph = Nrbf::Decode(bytes);
    if (!graph) {
        // A main file already has the message of its own decoder, which is kept.
        if (!report.damage) report.damage = graph.GetError().message;
        report.content = Json{{"error", *report.damage}};
        return report;
    }
    report.content = GraphJson::Render(*graph);
    // A file can be a well-formed graph and still not fit the record type, so known records are
    // decoded a second time as that type.
    if (report.kind == Kind::Record)
        if (const auto check = KnownRecord(name))
            if (auto damage = (**check)(bytes)) report.damage = std::move(damage);
    if (report.kind == Kind::KeptDamaged)
        report.content["note"] = "the damaged main file, kept when the game replaced it";
    else if (report.damage)
        report.content["error"] = *report.damage;
    return report;
}

std::vector<SaveInspector::FileReport> SaveInspector::Inspect() const {
    std::vector<std::string> names;
    std::error_code ec;
    // An error ends the loop instead of throwing, so a folder that cannot be opened gives an empty
    // list.
    for (fs::directory_iterator it(_binFolder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    // Directory order is unspecified; sorting makes the output repeatable.
    std::sort(names.begin(), names.end());
    std::vector<FileReport> reports;
    for (const std::string& name : names)
        reports.push_back(InspectFile(name));
    return reports;
}

// Damaged files do not change the exit code here; they carry an "error" entry in the JSON instead.
int SaveInspector::Show(std::ostream& out, std::ostream&) const {
    Json files = Json::object();
    for (FileReport& report : Inspect())
        files[report.name] = std::move(report.content);
    out << Dump(Json{{"folder", _binFolder}, {"files", std::move(files)}}) << "\n";
    return 0;
}

int SaveInspector::Get(const std::string& key, std::ostream& out, std::ostream& err) const {
    const FileReport report = InspectFile(kMainFile);
    if (report.kind == Kind::NotAFile) {
        err << "no value under " << key << ": there is no " << _binFolder << kMainFile << "\n";
        return 1;
    }
    // Past this test the content is known to hold both tables, which the lookups below depend on.
    if (report.damage) {
        err << _binFolder << kMainFile << " is damaged: " << *report.damage << "\n";
        return 1;
    }
    Json values = Json::object();
    // A key may be in both tables, and then both values are printed.
    if (report.content["Ints"].contains(key)) values["int"] = report.content["Ints"][key];
    if (report.content["Strings"].contains(key)) values["string"] = report.content["Strings"][key];
    if (values.empty()) {
        err << "no value under " << key << "\n";
        return 1;
    }
    out << values.dump(-1, ' ', false, Json::error_handler_t::replace) << "\n";
    return 0;
}

int SaveInspector::Set(const std::string& key, const std::string& value, bool asString, std::ostream& out,
                       std::ostream& err) const {
    std::optional<std::int32_t> number;
    if (!asString) {
        // Parsed before the store is touched, so a bad number leaves the save as it was.
        number = ParseInt32(value);
        if (!number) {
            err << "not a 32-bit integer: \"" << value << "\" (use --string to store text)\n";
            return 2;
        }
    }
    const FileReport before = InspectFile(kMainFile);
    if (before.damage)
        err << "warning: " << _binFolder << kMainFile << " is damaged (" << *before.damage
            << "); it is replaced and its content kept in " << kKeptFile << "\n";
    if (number)
        CommonUI::SaveSystem::SetInt(key, *number);
    else
        CommonUI::SaveSystem::SetString(key, value);

    // The store reports write errors but does not return them: read the file back.
    const FileReport after = InspectFile(kMainFile);
    const Json& table = after.content[number ? "Ints" : "Strings"];
    // Finding the key is not enough: if 5 was stored before and writing 7 failed, the key is there
    // with the old value.
    const bool stored = !after.damage && after.kind == Kind::MainFile && table.contains(key) &&
                        (number ? table[key] == Json(*number) : table[key] == Json(value));
    if (!stored) {
        err << "could not write " << _binFolder << kMainFile << "\n";
        return 1;
    }
    out << key << " = " << (number ? std::to_string(*number) : Json(value).dump()) << "\n";
    return 0;
}

int SaveInspector::Check(std::ostream& out, std::ostream&) const {
    // Inspect gives an empty list for a missing folder too, so the two cases are told apart here.
    // Neither counts as a failure.
    if (!FolderExists()) {
        out << "no save folder at " << _binFolder << "\n";
        return 0;
    }
    int damaged = 0;
    const auto reports = Inspect();
    for (const FileReport& report : reports) {
        switch (report.kind) {
        case Kind::NotAFile:
            out << "skipped  " << report.name << " (not a regular file)\n";
            break;
        case Kind::Leftover:
            out << "leftover " << report.name << " (an interrupted write; the game ignores it)\n";
            break;
        // Not added to the damaged count, even if the file cannot be decoded.
        case Kind::KeptDamaged:
            out << "kept     " << report.name << " (the damaged main file, kept when the game replaced it)\n";
            break;
        case Kind::MainFile:
        case Kind::Record:
            if (report.damage) {
                ++damaged;
                out << "DAMAGED  " << report.name << ": " << *report.damage << "\n";
            } else {
                out << "ok       " << report.name << "\n";
            }
            break;
        }
    }
    if (reports.empty()) out << "no save files in " << _binFolder << "\n";
    if (damaged > 0) out << damaged << " damaged file" << (damaged == 1 ? "" : "s") << "\n";
    return damaged > 0 ? 1 : 0;
}

} // namespace VantoroSave
