#pragma once

#include "engine/director/NoiseProfile.h"

namespace engine {

/// A virtual camera's noise channel: Perlin noise following `profile`, its size times
/// `amplitudeGain` and its speed times `frequencyGain`. An amplitude gain of 0 keeps the camera still.
/// Camera shake turns both gains up at run time on the live camera, then the amplitude back to 0.
struct CameraNoise {
    float amplitudeGain = 0;
    float frequencyGain = 1;
    NoiseProfile profile;
};

} // namespace engine
