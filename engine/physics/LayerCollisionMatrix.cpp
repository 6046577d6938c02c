/*
 * Keeps a symmetric 32 by 32 bit table of layer pairs whose triggers ignore each other, and fills
 * it from JSON. LoadProject reads the text, Parse turns layer names into indices, and each valid
 * entry goes through SetTriggersMeet. A changed table does not touch pairs the broadphase already
 * holds; PhysicsWorld::SetLayerMatrix copies one in and refreshes them.
 */
#include "engine/physics/LayerCollisionMatrix.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

#include <nlohmann/json.hpp>

namespace engine {

void LayerCollisionMatrix::SetTriggersMeet(int a, int b, bool meet) {
    // Out-of-range layers are ignored here, in step with TriggersMeet, which reports that they
    // meet.
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (meet) {
        _triggersIgnored[static_cast<size_t>(a)] &= ~(1u << b);
        _triggersIgnored[static_cast<size_t>(b)] &= ~(1u << a);
    } else {
        // TriggersMeet reads only row `a`, so both rows must change together: ignoring 3 and 5
        // sets bit 5 of row 3 and bit 3 of row 5.
        _triggersIgnored[static_cast<size_t>(a)] |= 1u << b;
        _triggersIgnored[static_cast<size_t>(b)] |= 1u << a;
    }
}

bool LayerCollisionMatrix::Parse(const std::string& text, const std::string& source) {
    // Cleared before parsing, so rejected text leaves every pair meeting instead of keeping the
    // previous matrix.
    Clear();
    // With exceptions turned off, malformed JSON comes back as a discarded value, tested next.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Errorf("{}: expected a JSON object with a list \"triggersIgnored\"", source);
        return false;
    }
    auto it = j.find("triggersIgnored");
    if (it == j.end()) return true;
    if (!it->is_array()) {
        Log::Errorf("{}: \"triggersIgnored\" must be a list of entries {{\"layers\": [A, B]}}", source);
        return false;
    }
    for (size_t i = 0; i < it->size(); ++i) {
        const auto& e = (*it)[i];
        const nlohmann::json* layers = e.is_object() && e.contains("layers") ? &e["layers"] : nullptr;
        if (!layers || !layers->is_array() || layers->size() != 2 || !(*layers)[0].is_string() ||
            !(*layers)[1].is_string()) {
            Log::Errorf("{}: triggersIgnored[{}] must be {{\"layers\": [A, B]}} with two layer names", source,
                        i);
            continue;
        }
        const std::string na = (*layers)[0].get<std::string>(), nb = (*layers)[1].get<std::string>();
        const int a = Layers::NameToLayer(na), b = Layers::NameToLayer(nb);
        if (a < 0 || b < 0) {
            Log::Errorf("{}: triggersIgnored[{}] names no layer \"{}\"", source, i, a < 0 ? na : nb);
            continue;
        }
        SetTriggersMeet(a, b, false);
    }
    return true;
}

void LayerCollisionMatrix::LoadProject() {
    Clear();
    const std::string path = Paths::Asset("project/collisions.json");
    std::string text;
    if (!Paths::ReadFile(path, text)) return; // no matrix: every pair meets
    Parse(text, path);
}

} // namespace engine
