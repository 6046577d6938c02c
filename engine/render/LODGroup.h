#pragma once

#include "engine/scene/Component.h"

#include <vector>

namespace engine {

/// Level of detail: child i of its object is the i-th level, shown while the main camera is nearer than
/// `distances[i]` and not nearer than `distances[i - 1]`; the others are hidden. Children past the list
/// are left alone. Disabled or removed, it shows every level again.
class LODGroup : public Component {
public:
    /// Upper bounds of the levels' distance bands, nearest first (world units).
    std::vector<float> distances;

    /// Index of the level for a camera at `distance`; -1 beyond the last band.
    int LevelFor(float distance) const;

    void OnUpdate() override;
    void OnDisable() override;
};

} // namespace engine
