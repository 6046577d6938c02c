#pragma once

// Engine-internal: exact overlap tests between the collider shapes, for trigger volumes and sphere
// overlap queries. Trigger pairs only need a yes or no, which is far cheaper than Bullet's contact
// generation (GJK and EPA) and has no stale contact points.

#include "engine/core/Quaternion.h"
#include "engine/physics/Collider.h"

namespace engine {

/// Yes-or-no overlap of two posed shapes; touching counts. `pose` places the shape's centre.
class ShapeOverlap {
public:
    /// Cost: a distance and two compares when the spheres about the centres settle it (far apart, or
    /// deep inside each other), else the full test.
    static bool Test(const Collider::Shape& a, Vector3 posA, Quaternion rotA, const Collider::Shape& b,
                     Vector3 posB, Quaternion rotB);
    /// The full test, for every placement: what Test answers.
    static bool TestExact(const Collider::Shape& a, Vector3 posA, Quaternion rotA, const Collider::Shape& b,
                          Vector3 posB, Quaternion rotB);
    /// Whether the shape touches the sphere at `centre` of `radius`.
    static bool TouchesSphere(const Collider::Shape& s, Vector3 pos, Quaternion rot, Vector3 centre,
                              float radius);
};

} // namespace engine
