#pragma once

namespace engine {

/// `count` particles at `time` seconds into each cycle of a particle system, repeated `cycles`
/// times `interval` seconds apart.
struct ParticleBurst {
    float time = 0;
    int count = 10;
    int cycles = 1;
    float interval = 0.1f;
};

} // namespace engine
