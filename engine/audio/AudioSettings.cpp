#include "engine/audio/AudioSettings.h"

#include "engine/platform/BrowserPage.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {
AudioSettings AudioSettings::Load(const std::filesystem::path& folder, std::string& error) {
    error.clear();
    AudioSettings settings;
    const std::filesystem::path file = folder / kFileName;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return settings;
    const std::string where = file.string() + ": ";
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        error = where + "cannot open; using the default sound settings";
        return settings;
    }
    std::ostringstream text;
    text << stream.rdbuf();
    const nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        error = where + "not a JSON object; using the default sound settings";
        return settings;
    }
    if (document.contains("masterVolume")) {
        const auto& v = document["masterVolume"];
        if (v.is_number() && std::isfinite(v.get<double>())) {
            settings.masterVolume = std::clamp(v.get<float>(), 0.0f, 1.0f);
        } else {
            error = where + "masterVolume: expected a number from 0 to 1";
        }
    }
    if (document.contains("muted")) {
        const auto& v = document["muted"];
        if (v.is_boolean()) {
            settings.muted = v.get<bool>();
        } else {
            error = where + "muted: expected true or false";
        }
    }
    return settings;
}

std::string AudioSettings::Save(const std::filesystem::path& folder) const {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return "cannot create " + folder.string() + " (" + ec.message() + ")";
    const std::filesystem::path file = folder / kFileName;
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    nlohmann::json document = {{"masterVolume", std::clamp(masterVolume, 0.0f, 1.0f)}, {"muted", muted}};
    {
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        if (!stream) return "cannot write " + temporary.string();
        stream << document.dump(2) << '\n';
        if (!stream) return "cannot write " + temporary.string();
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) return "cannot replace " + file.string() + " (" + ec.message() + ")";
    BrowserPage::PersistData();
    return {};
}
} // namespace engine
