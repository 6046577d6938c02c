#pragma once

#include <string>

namespace engine {

/// The 32 layer names of the project (assets/project/layers.json); layer 2 is "Ignore Raycast".
class Layers {
public:
    /// Layer number of a name, -1 when there is none.
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    /// Mask of the named layers (unknown names are left out).
    static int GetMask(std::initializer_list<const char*> names);
    static constexpr int IgnoreRaycast = 2;
    static constexpr int DefaultRaycastLayers = ~(1 << 2);
    static void Reload();
};

/// A set of layers, authored as a number or a list of layer names.
struct LayerMask {
    int value = -1;
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value & (1 << layer)) != 0; }
};

} // namespace engine
