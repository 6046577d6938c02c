#include "game/settings/GameSettings.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace Vantoro {

GameSettings GameSettings::_current;
bool GameSettings::_loaded = false;
uint64_t GameSettings::_revision = 0;

namespace {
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
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return settings;
    const std::string where = file.string() + ": ";
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        error = where + "cannot open; using the default settings";
        return settings;
    }
    std::ostringstream text;
    text << stream.rdbuf();
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = where + "not a JSON object; using the default settings";
        return settings;
    }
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
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return "cannot create " + folder.string() + " (" + ec.message() + ")";
    const std::filesystem::path file = folder / kFileName;
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    const nlohmann::json doc = {{"effectsVolume", std::clamp(effectsVolume, 0.0f, 1.0f)},
                                {"musicVolume", std::clamp(musicVolume, 0.0f, 1.0f)},
                                {"vibration", vibration}};
    {
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        if (!stream) return "cannot write " + temporary.string();
        stream << doc.dump(2) << '\n';
        if (!stream) return "cannot write " + temporary.string();
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) return "cannot replace " + file.string() + " (" + ec.message() + ")";
    return {};
}

const GameSettings& GameSettings::Current() {
    if (!_loaded) {
        _loaded = true;
        std::string error;
        _current = Load(engine::Paths::PersistentDataPath(), error);
        if (!error.empty()) engine::Log::Error("Settings: " + error);
    }
    return _current;
}

void GameSettings::Store() {
    ++_revision;
    if (auto error = _current.Save(engine::Paths::PersistentDataPath()); !error.empty())
        engine::Log::Error("Settings: " + error);
}

void GameSettings::SetEffectsVolume(float volume) {
    Current();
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
    ++_revision;
}

} // namespace Vantoro
