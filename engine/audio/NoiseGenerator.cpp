#include "engine/audio/NoiseGenerator.h"

namespace engine {
NoiseGenerator::NoiseGenerator(SoundRecipe::NoiseColour colour, std::uint32_t seed) : _colour(colour) {
    // Spread nearby seeds apart; xorshift must never hold zero.
    std::uint32_t z = seed + 0x9E3779B9u;
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    z ^= z >> 16;
    _state = z != 0 ? z : 0x6D2B79F5u;
}
} // namespace engine
