#pragma once

#include "engine/core/Result.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <string>

namespace engine {

/// A small settings file: one JSON object, read whole and replaced whole.
class SettingsFile {
public:
    /// Reads the object in `file` into `document`. False when there is no such file (the caller's
    /// defaults hold); an error ("cannot open", "not a JSON object") when the file cannot be used.
    static Result<bool> Read(const std::filesystem::path& file, nlohmann::json& document);
    /// Writes `document` to a temporary file beside `folder`/`name` and renames it over the old one,
    /// so a failed write leaves the old settings. Empty on success, else what failed.
    static std::string Replace(const std::filesystem::path& folder, const std::string& name,
                               const nlohmann::json& document);
};

} // namespace engine
