/*
 * Holds one shared copy of the player's settings, loaded on first use and written back on each
 * change made through the setters. A setter makes sure the file has been read, changes its field
 * and calls Store(), which raises the revision and saves. Loading judges each field separately, so
 * one bad value does not cost the player the others.
 */
#include "game/settings/GameSettings.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/SettingsFile.h"
#include "engine/platform/BrowserPage.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace Vantoro {

GameSettings GameSettings::_current;
bool GameSettings::_loaded = false;
uint64_t GameSettings::_revision = 0;

namespace {
// Leaves `out` alone when the key is missing or its value is no finite number, so the caller's
// default stands. A number out of range is no error but is clamped: 1.7 becomes 1.
bool ReadVolume(const nlohmann::json& doc, const char* key, float& out, std::string& error,
                const std::string& where) {
    if (!doc.contains(key)) return true;
    const auto& v = doc[key];
    if (v.is_number() && std::isfinite(v.get<double>())) {
        out = std::clamp(v.get<float>(), 0.0f, 1.0f);
        return true;
    }
    error = where + key + ": expected a number from 0 to 1; using the default";
    return false;
}
} // namespace

GameSettings GameSettings::Load(const std::filesystem::path& folder, std::string& error) {
    error.clear();
    GameSettings settings;
    const std::filesystem::path file = folder / kFileName;
    const std::string where = file.string() + ": ";
    nlohmann::json doc;
    const engine::Result<bool> read = engine::SettingsFile::Read(file, doc);
    if (!read) {
        error = where + read.GetError().message + "; using the default settings";
        return settings;
    }
    // A read that succeeds but yields false is the missing file, for which `error` stays empty.
    if (!*read) return settings;
    ReadVolume(doc, "effectsVolume", settings.effectsVolume, error, where);
    ReadVolume(doc, "musicVolume", settings.musicVolume, error, where);
    if (doc.contains("vibration")) {
        if (doc["vibration"].is_boolean())
            settings.vibration = doc["vibration"].get<bool>();
        else
            error = where + "vibration: expected true or false; using the default";
    }
    return settings;
}

std::string GameSettings::Save(const std::filesystem::path& folder) const {
    // The volumes are public fields and may hold anything, so they are clamped once more on the
    // way out.
    const nlohmann::json doc = {{"effectsVolume", std::clamp(effectsVolume, 0.0f, 1.0f)},
                                {"musicVolume", std::clamp(musicVolume, 0.0f, 1.0f)},
                                {"vibration", vibration}};
    if (std::string failed = engine::SettingsFile::Replace(folder, kFileName, doc); !failed.empty())
        return failed;
    // In the browser the file lives in memory until the page copies it to its storage.
    engine::BrowserPage::PersistData();
    return {};
}

const GameSettings& GameSettings::Current() {
    if (!_loaded) {
        // Set before loading, so a damaged file is read and logged once rather than at every call.
        _loaded = true;
        std::string error;
        _current = Load(engine::Paths::PersistentDataPath(), error);
        if (!error.empty()) engine::Log::Error("Settings: " + error);
    }
    return _current;
}

void GameSettings::Store() {
    // Raised before the save and whatever its outcome: the change is in force in memory even if
    // the file could not be written.
    ++_revision;
    if (auto error = _current.Save(engine::Paths::PersistentDataPath()); !error.empty())
        engine::Log::Error("Settings: " + error);
}

void GameSettings::SetEffectsVolume(float volume) {
    // Called for its loading alone. Without it a first change would save defaults over the other
    // stored settings, and the next Current() would load over the change.
    Current();
    // std::clamp lets NaN through, so a value that is not finite is replaced by full volume.
    _current.effectsVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    Store();
}

void GameSettings::SetMusicVolume(float volume) {
    Current();
    _current.musicVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    Store();
}

void GameSettings::SetVibration(bool on) {
    Current();
    _current.vibration = on;
    Store();
}

void GameSettings::ResetForTests() {
    _current = GameSettings{};
    _loaded = false;
    // Counts on instead of returning to 0, so that whoever polls the revision notices the reset.
    ++_revision;
}

} // namespace Vantoro
