#pragma once

#include <cstdint>

namespace engine {

/// The game's shared random generator, seeded from --seed so runs repeat.
class Random {
public:
    static void InitState(uint64_t seed);
    /// Integer in [min, max); min when max <= min.
    static int Range(int min, int max);
    /// Float in [min, max].
    static float Range(float min, float max);
    /// Float in [0, 1].
    static float value();

private:
    static uint64_t Next();
    static inline uint64_t _state = 0x853c49e6748fea9bULL;
};

} // namespace engine
