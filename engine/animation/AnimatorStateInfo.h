#pragma once

#include <string_view>

namespace engine {

/// A snapshot of one state of an animator layer: which state, how far it has played, how long it is.
struct AnimatorStateInfo {
    int shortNameHash = 0;
    int fullPathHash = 0; // hash of "Layer Name.State Name"
    int tagHash = 0;
    /// Played fraction: the integer part counts completed loops; a clip that does not loop keeps
    /// counting past 1 while it holds its last pose.
    float normalizedTime = 0;
    /// Seconds of one play-through at speed 1 (blends: weighted by the children's weights).
    float length = 0;
    float speed = 1;
    float speedMultiplier = 1;
    bool loop = false;

    /// True for the state's own name or its "Layer Name.State Name" path.
    bool IsName(std::string_view name) const;
    bool IsTag(std::string_view tag) const;
};

} // namespace engine
