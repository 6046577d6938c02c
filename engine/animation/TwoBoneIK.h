#pragma once

#include "engine/core/Vector3.h"

namespace engine {

class Transform;

/// Analytic two-bone inverse kinematics (thigh-shin-foot, upper arm-forearm-hand).
class TwoBoneIK {
public:
    /// Turns `upper` and `mid` so that `end` lands on `target`, or as near as the limb reaches (the
    /// limb then points straight at it). The middle joint bends the way the limb already bends; a
    /// straight limb bends towards `defaultBend`; `hintDirection` (from the upper joint, world space)
    /// pulls the bend towards itself by `hintWeight`. Bone lengths come from the current pose.
    static void Solve(Transform& upper, Transform& mid, Transform& end, Vector3 target, Vector3 defaultBend,
                      Vector3 hintDirection = {}, float hintWeight = 0);
};

} // namespace engine
