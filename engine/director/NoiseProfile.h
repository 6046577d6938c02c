#pragma once

#include "engine/core/Vector3.h"

namespace engine {

/// The pattern of a camera's shake before the gains scale it: per axis, how far (position in world
/// units along the camera's own axes, rotation in degrees about them) and how fast (cycles per
/// second) the Perlin noise moves it.
struct NoiseProfile {
    Vector3 positionAmplitude{0.05f, 0.05f, 0.0f};
    Vector3 positionFrequency{1.0f, 1.2f, 0.0f};
    Vector3 rotationAmplitude{0.6f, 0.6f, 0.3f};
    Vector3 rotationFrequency{0.8f, 1.0f, 0.6f};
};

} // namespace engine
