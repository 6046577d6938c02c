// Mipmap levels made on the CPU: each texel the mean of the 2 x 2 below it, down to one texel.
#include "engine/render/MipChain.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

std::vector<uint8_t> Pixels(std::initializer_list<uint8_t> grey) {
    std::vector<uint8_t> out;
    for (uint8_t g : grey)
        out.insert(out.end(), {g, g, g, 255});
    return out;
}

TEST(MipChain, EachTexelIsTheRoundedMeanOfTheBlockItCovers) {
    struct Case {
        int width, height;
        std::vector<uint8_t> level;
        int expectedWidth, expectedHeight;
        std::vector<uint8_t> expected;
        const char* what;
    } cases[] = {
        {2, 2, Pixels({0, 255, 255, 255}), 1, 1, Pixels({191}), "rounded to nearest (191.25)"},
        {2, 2, Pixels({1, 2, 2, 1}), 1, 1, Pixels({2}), "a half rounds up"},
        {4, 2, Pixels({0, 0, 100, 100, 0, 0, 100, 100}), 2, 1, Pixels({0, 100}), "blocks stay apart"},
        {3, 1, Pixels({10, 20, 200}), 1, 1, Pixels({15}), "an odd last column is left out"},
        {1, 4, Pixels({0, 40, 80, 120}), 1, 2, Pixels({20, 100}), "one texel wide stays one wide"},
    };
    for (const auto& c : cases) {
        int w = 0, h = 0;
        auto half = MipChain::Half(c.level.data(), c.width, c.height, w, h);
        EXPECT_EQ(w, c.expectedWidth) << c.what;
        EXPECT_EQ(h, c.expectedHeight) << c.what;
        EXPECT_EQ(half, c.expected) << c.what;
    }
}

TEST(MipChain, PremultipliedEdgesKeepTheirColourAsTheyFade) {
    // A white texel beside a clear one: the mean is half-covered white, not grey.
    std::vector<uint8_t> edge{255, 255, 255, 255, 0, 0, 0, 0};
    int w = 0, h = 0;
    auto half = MipChain::Half(edge.data(), 2, 1, w, h);
    EXPECT_EQ(half, (std::vector<uint8_t>{128, 128, 128, 128}));
}

} // namespace
