/*
 * Maps layer numbers 0 to 31 to names and back, through one table shared by the whole process. The
 * first lookup fills it with built-in names and then lays the project file's entries over them. A
 * reload only marks the table stale, so the next lookup rebuilds it.
 */
#include "engine/core/Layers.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

#include <nlohmann/json.hpp>

#include <array>

namespace engine {

namespace {
struct Table {
    std::array<std::string, 32> names;
    bool loaded = false;
};
Table& Get() {
    static Table t;
    if (!t.loaded) {
        // Set before the file is read, so a missing or malformed file leaves the built-in names in
        // place and is not tried again until Reload.
        t.loaded = true;
        t.names = {};
        t.names[0] = "Default";
        t.names[1] = "TransparentFX";
        t.names[2] = "Ignore Raycast";
        t.names[4] = "Water";
        t.names[5] = "UI";
        std::string text;
        std::string path = Paths::Asset("project/layers.json");
        if (Paths::ReadFile(path, text)) {
            auto j = nlohmann::json::parse(text, nullptr, false);
            if (j.is_discarded() || !j.contains("layers") || !j["layers"].is_object()) {
                Log::Errorf("{}: expected an object \"layers\" of number -> name", path);
            } else {
                for (auto& [k, v] : j["layers"].items()) {
                    // Stays -1 when stoi throws, so a key that is no number fails the range check
                    // below and only that entry is skipped.
                    int i = -1;
                    try {
                        i = std::stoi(k);
                    } catch (...) {
                    }
                    if (i < 0 || i > 31 || !v.is_string()) {
                        Log::Errorf("{}: layer \"{}\" must be a number 0..31 naming a string", path, k);
                        continue;
                    }
                    t.names[static_cast<size_t>(i)] = v.get<std::string>();
                }
            }
        }
    }
    return t;
}
} // namespace

// Unnamed slots hold empty strings, so an empty name must not match them. If two layers share a
// name, the lowest number wins.
int Layers::NameToLayer(const std::string& name) {
    auto& t = Get();
    for (int i = 0; i < 32; ++i)
        if (!name.empty() && t.names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return "";
    return Get().names[static_cast<size_t>(layer)];
}

// With Water at 4 and UI at 5, the two names give 16 | 32 = 48.
int Layers::GetMask(std::initializer_list<const char*> names) {
    int mask = 0;
    for (const char* n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1 << l;
    return mask;
}

void Layers::Reload() {
    Get().loaded = false;
}

} // namespace engine
