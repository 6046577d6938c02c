#pragma once

#include "engine/core/Vector2.h"

#include <vector>

/// One swipe as ExplosiveShoot announces it.
struct SwipeData {
    /// Where the swipe began, pixels.
    engine::Vector2 StartPosition;
    /// The end of the previous completed swipe (it is updated only on the release).
    engine::Vector2 EndPosition;
    /// The sampled points, oldest first (a copy of the shooter's sample queue).
    std::vector<engine::Vector2> Positions;
    /// The shoot position's z - 10.
    float ZOffset = 0;
};
