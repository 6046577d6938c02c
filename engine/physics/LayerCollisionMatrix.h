#pragma once

// Engine-internal: which layers' trigger pairs the physics world never tests.

#include <array>
#include <cstdint>
#include <string>

namespace engine {

/// The project's layer collision matrix (assets/project/collisions.json, beside the layers file):
/// pairs of layers whose trigger pairs are never tested, so they never enter, stay or exit. Solid
/// contacts between those layers still happen. Every layer pair meets unless the file says otherwise.
class LayerCollisionMatrix {
public:
    /// Whether a trigger pair of a collider on layer `a` and one on layer `b` is tested. Cost: a load
    /// and a bit test.
    bool TriggersMeet(int a, int b) const {
        return a < 0 || a > 31 || b < 0 || b > 31 || !(_triggersIgnored[static_cast<size_t>(a)] & (1u << b));
    }
    void SetTriggersMeet(int a, int b, bool meet);
    /// Every pair meets again.
    void Clear() { _triggersIgnored = {}; }
    /// Reads the matrix from the text of a collisions file; `source` names it in errors. A bad entry is
    /// logged and skipped; the others still count. False when the text is not a matrix at all.
    bool Parse(const std::string& text, const std::string& source);
    /// Reads the project's file; a missing file leaves every pair meeting.
    void LoadProject();

private:
    std::array<uint32_t, 32> _triggersIgnored{};
};

} // namespace engine
