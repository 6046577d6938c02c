#pragma once
// Small quaternion helpers shared by the clip reader, the animator and the controller (rotation keys
// are stored as Vector4).
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

#include <cmath>

namespace engine::pose {

inline float Dot4(Vector4 a, Vector4 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

/// The heading, in degrees about +Y, that a rotation gives the forward axis.
inline float YawOf(Vector4 q) {
    Vector3 f = Quaternion(q.x, q.y, q.z, q.w) * Vector3::forward();
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

} // namespace engine::pose
