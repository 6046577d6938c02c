#pragma once

// Matchers the engine and game tests share.

#include "engine/core/Vector3.h"

#include <gmock/gmock.h>

#include <cmath>

namespace testing_support {

/// Each component within `tolerance` of `expected` (0: exactly equal).
MATCHER_P2(Vector3Near, expected, tolerance, "") {
    const engine::Vector3 e = expected;
    const bool near = std::fabs(arg.x - e.x) <= tolerance && std::fabs(arg.y - e.y) <= tolerance &&
                      std::fabs(arg.z - e.z) <= tolerance;
    if (!near)
        *result_listener << "(" << arg.x << ", " << arg.y << ", " << arg.z << ") differs from (" << e.x
                         << ", " << e.y << ", " << e.z << ") by more than " << tolerance;
    return near;
}

} // namespace testing_support
