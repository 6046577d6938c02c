#pragma once

#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine {
class Collider;
}

namespace Vantoro {

/// The level checker's measure of how close a run came to losing: the smallest gap on the ground
/// (x/z, between world collider boxes) between the footballer in play and a cone, wall or dummy, a
/// defender's body or the keeper. Call Measure() once a frame while the run is on.
class CloseCalls {
public:
    enum class Kind { None, Obstacle, Defender, Keeper };

    void Measure();
    /// The smallest gap seen, metres; negative when nothing was measured.
    float closest() const { return _closest; }
    Kind closestKind() const { return _kind; }
    static const char* Name(Kind kind);

    /// The gap on the ground between two world boxes given by their min and max corners (0 when
    /// their footprints overlap).
    static float GroundGap(float aMinX, float aMaxX, float aMinZ, float aMaxZ, float bMinX, float bMaxX,
                           float bMinZ, float bMaxZ);

private:
    void Collect();

    struct Target {
        engine::Ref<engine::Collider> collider;
        Kind kind;
    };
    std::vector<Target> _targets;
    bool _collected = false;
    float _closest = -1;
    Kind _kind = Kind::None;
};

} // namespace Vantoro
