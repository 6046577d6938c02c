/*
 * Reads and writes the player's volume and mute as a small JSON file through SettingsFile. Load
 * starts from the defaults and overwrites a field only when its value has the right type, so one
 * bad field does not cost the other; Save writes both fields together.
 */
#include "engine/audio/AudioSettings.h"

#include "engine/core/SettingsFile.h"
#include "engine/platform/BrowserPage.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
AudioSettings AudioSettings::Load(const std::filesystem::path& folder, std::string& error) {
    error.clear();
    AudioSettings settings;
    const std::filesystem::path file = folder / kFileName;
    const std::string where = file.string() + ": ";
    nlohmann::json document;
    const Result<bool> read = SettingsFile::Read(file, document);
    if (!read) {
        error = where + read.GetError().message + "; using the default sound settings";
        return settings;
    }
    if (!*read) return settings;
    if (document.contains("masterVolume")) {
        const auto& v = document["masterVolume"];
        // The type test comes first because get throws on a non-number; NaN has to be refused here
        // since clamp would let it through.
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
    // The field is public and may hold a value out of range, so it is clamped again: 1.5 is
    // written as 1.
    const nlohmann::json document = {{"masterVolume", std::clamp(masterVolume, 0.0f, 1.0f)},
                                     {"muted", muted}};
    if (std::string failed = SettingsFile::Replace(folder, kFileName, document); !failed.empty())
        return failed;
    BrowserPage::PersistData();
    return {};
}
} // namespace engine
