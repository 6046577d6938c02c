#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace VantoroSave {

/// Reads and edits the save files of one data folder's "bin" folder. Every command returns the
/// program's exit code: 0 done, 1 a damaged file or a value that is not there, 2 bad arguments.
class SaveInspector {
public:
    /// binFolder ends with the separator, as the game's save path does.
    explicit SaveInspector(std::string binFolder);

    /// Every file as JSON: the main file's two tables, every other file's decoded object graph.
    int Show(std::ostream& out, std::ostream& err) const;
    /// The values under key in the main file, as {"int": n, "string": s}.
    int Get(const std::string& key, std::ostream& out, std::ostream& err) const;
    /// Stores an integer (or a string) through the game's save store.
    int Set(const std::string& key, const std::string& value, bool asString, std::ostream& out,
            std::ostream& err) const;
    /// Reads every file and names the damaged ones.
    int Check(std::ostream& out, std::ostream& err) const;

private:
    enum class Kind { MainFile, Record, KeptDamaged, Leftover, NotAFile };
    struct FileReport {
        std::string name;
        Kind kind = Kind::Record;
        nlohmann::ordered_json content;
        /// Why the game cannot read the file.
        std::optional<std::string> damage;
    };

    std::vector<FileReport> Inspect() const;
    FileReport InspectFile(const std::string& name) const;
    bool FolderExists() const;

    std::string _binFolder;
};

} // namespace VantoroSave
