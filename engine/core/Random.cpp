/*
 * Integer and float draws step one shared 64-bit state, so an extra draw anywhere shifts all later
 * results until InitState restarts the sequence.
 */
#include "engine/core/Random.h"

namespace engine {

// splitmix64: tiny, fast and the same on every platform, unlike the standard distributions.
uint64_t Random::Next() {
    uint64_t z = (_state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

void Random::InitState(uint64_t seed) {
    _state = seed * 0x2545F4914F6CDD1DULL + 0x853c49e6748fea9bULL;
}

int Random::Range(int min, int max) {
    // Returns without a draw, leaving the sequence where it was, and keeps the modulo below from
    // dividing by zero.
    if (max <= min) return min;
    // Widened before subtracting because the difference can overflow int: -2147483648 to
    // 2147483647 gives a span of 4294967295.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(Next() % span));
}

float Random::value() {
    // The top 24 bits fit a float exactly, and the largest, 16777215, divides to exactly 1, so
    // both ends can occur.
    return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

} // namespace engine
