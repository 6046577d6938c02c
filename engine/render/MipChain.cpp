/*
 * Builds a texture's smaller levels on the CPU and uploads them. Upload sends the full image, then
 * feeds each level to Half to get the next, until both sides are 1.
 */
#include "engine/render/MipChain.h"

#include "engine/render/Gl.h"

#include <algorithm>

namespace engine {

std::vector<uint8_t> MipChain::Half(const uint8_t* rgba, int width, int height, int& outWidth,
                                    int& outHeight) {
    // The floor of 1 lets the longer side go on shrinking alone: 5 x 1 becomes 2 x 1, then 1 x 1.
    outWidth = std::max(1, width / 2);
    outHeight = std::max(1, height / 2);
    std::vector<uint8_t> out(static_cast<size_t>(outWidth) * static_cast<size_t>(outHeight) * 4);
    auto at = [&](int x, int y, int c) {
        return static_cast<unsigned>(
            rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 +
                 static_cast<size_t>(c)]);
    };
    for (int y = 0; y < outHeight; ++y) {
        // The clamp only acts when a side is 1; the single row is then counted twice.
        const int y0 = std::min(y * 2, height - 1), y1 = std::min(y * 2 + 1, height - 1);
        for (int x = 0; x < outWidth; ++x) {
            const int x0 = std::min(x * 2, width - 1), x1 = std::min(x * 2 + 1, width - 1);
            uint8_t* d =
                &out[(static_cast<size_t>(y) * static_cast<size_t>(outWidth) + static_cast<size_t>(x)) * 4];
            // Adding 2 before the division rounds to nearest: a sum of 7 gives 2 instead of 1.
            for (int c = 0; c < 4; ++c)
                d[c] = static_cast<uint8_t>(
                    (at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c) + 2) / 4);
        }
    }
    return out;
}

void MipChain::Upload(const uint8_t* rgba, int width, int height) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    std::vector<uint8_t> level;
    int levels = 0;
    while (width > 1 || height > 1) {
        int w = 0, h = 0;
        std::vector<uint8_t> next = Half(levels == 0 ? rgba : level.data(), width, height, w, h);
        // Half has finished reading the old level, so its storage can be replaced now.
        level = std::move(next);
        width = w;
        height = h;
        ++levels;
        glTexImage2D(GL_TEXTURE_2D, levels, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     level.data());
    }
    // Tells GL where the chain ends: a 4 x 2 image has levels 0 to 2.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels);
}

} // namespace engine
