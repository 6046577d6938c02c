#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// Mipmap levels made on the CPU, each texel the mean of the 2 x 2 it covers (premultiplied and
/// straight RGBA8 alike). glGenerateMipmap on a software rasteriser compiles and runs a blit for
/// every level: a few hundred milliseconds for the interface's sprites at start-up.
class MipChain {
public:
    /// The level below `rgba` (`width` x `height`, RGBA8): half the size, at least 1; an odd last
    /// row or column is left out.
    static std::vector<uint8_t> Half(const uint8_t* rgba, int width, int height, int& outWidth,
                                     int& outHeight);
    /// Uploads `rgba` as level 0 of the bound GL_TEXTURE_2D and every smaller level down to 1 x 1.
    static void Upload(const uint8_t* rgba, int width, int height);
};

} // namespace engine
