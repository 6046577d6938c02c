#pragma once

namespace engine {

/// Surface of a collider. Two touching surfaces use the average of their values.
struct PhysicsMaterial {
    /// Resistance to sliding, 0 (ice) and up.
    float friction = 0.6f;
    /// Share of the approach speed kept after a bounce, 0..1.
    float bounciness = 0.0f;
};

} // namespace engine
