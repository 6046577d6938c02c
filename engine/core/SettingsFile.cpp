/*
 * Loads a settings object from disk and writes it back by way of a second file. The filesystem
 * calls take an error_code, so their failures come back as text for the caller to log rather than
 * as exceptions.
 */
#include "engine/core/SettingsFile.h"

#include "engine/core/JsonText.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

Result<bool> SettingsFile::Read(const std::filesystem::path& file, nlohmann::json& document) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return false;
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return Error{"cannot open"};
    std::ostringstream text;
    text << stream.rdbuf();
    document = TryParseJson(text.str());
    // The caller's document has already been overwritten here, so after this error it no longer
    // holds its former content. Valid JSON such as 3 or [1, 2] is refused as well.
    if (document.is_discarded() || !document.is_object()) return Error{"not a JSON object"};
    return true;
}

std::string SettingsFile::Replace(const std::filesystem::path& folder, const std::string& name,
                                  const nlohmann::json& document) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return "cannot create " + folder.string() + " (" + ec.message() + ")";
    const std::filesystem::path file = folder / name;
    // Keeping the temporary in the same folder lets the rename stay on one volume: settings.json
    // is first written as settings.json.tmp.
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        // The inner scope closes the stream before the rename, which Windows would refuse on a
        // file still open for writing.
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        if (!stream) return "cannot write " + temporary.string();
        stream << document.dump(2) << '\n';
        if (!stream) return "cannot write " + temporary.string();
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) return "cannot replace " + file.string() + " (" + ec.message() + ")";
    return {};
}

} // namespace engine
