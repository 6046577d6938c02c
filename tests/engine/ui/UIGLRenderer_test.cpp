// Where the interface's drawing starts: an opaque rectangle over the whole screen hides what was
// drawn before it, so that is neither painted nor filled (checked on hand-made draw lists, no GPU).
#include "engine/ui/Sprite.h"
#include "engine/ui/UIGLRenderer.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

// Builds draw lists by hand and checks which batch and index UIGLRenderer::FirstVisible picks as
// the place where drawing may start. AddBatch appends quads to one shared vertex and index array,
// so an expected index counts from the start of the list, not of its batch. Opacity comes from a
// callback the tests supply, which keeps textures out of it. A separate table gives
// AtMostOneTexelPerPixel single triangles with known positions and texture coordinates. W and H
// are the screen in pixels that the rectangles and clips are measured against.
constexpr int W = 540, H = 960;

// A rectangle as two triangles over its four corners. The default pair, 0-1-2 and 1-2-3, shares
// the diagonal from lower right to upper left and fills the rectangle.
struct Quad {
    float x0, y0, x1, y1;
    uint8_t alpha = 255;
    // The corner each triangle leaves out (0 lower left, 1 lower right, 2 upper left, 3 upper right).
    int leftOutA = 3, leftOutB = 0;
};

/// Appends one batch of quads sampling `sprite` (or a glyph page).
void AddBatch(UIDrawList& list, const std::vector<Quad>& quads, const Sprite* sprite, int fontPage = -1,
              bool clipped = false, LayoutRect clip = {}) {
    UIDrawBatch b;
    b.texture.sprite = sprite;
    b.texture.fontPage = fontPage;
    b.clipped = clipped;
    b.clip = clip;
    // Taken before any index is added, so it marks where this batch begins in the shared array;
    // after one batch of two quads it is 12.
    b.firstIndex = static_cast<uint32_t>(list.indices.size());
    for (const Quad& q : quads) {
        // Indices refer to the whole vertex array, so each quad's corner numbers are shifted by
        // the vertices already there.
        const uint32_t base = static_cast<uint32_t>(list.vertices.size());
        // Bit 0 of the corner number picks the right side and bit 1 the upper side, so corner 2 is
        // (x0, y1). The Quad's left-out corners rely on this numbering.
        for (int c = 0; c < 4; ++c)
            list.vertices.push_back(
                {(c & 1) ? q.x1 : q.x0, (c & 2) ? q.y1 : q.y0, 0, 0, 255, 255, 255, q.alpha});
        // Leaving out one of four corners gives three indices, so a quad adds six whichever
        // diagonal it uses.
        for (int leftOut : {q.leftOutA, q.leftOutB})
            for (uint32_t c = 0; c < 4; ++c)
                if (static_cast<int>(c) != leftOut) list.indices.push_back(base + c);
        b.indexCount += 6;
    }
    list.batches.push_back(b);
}

TEST(UIGLRendererStart, TheLastOpaqueFullScreenRectangleHidesWhatCameBefore) {
    auto solid = Sprite::FromPixels("test/solid", 2, 2, std::vector<uint8_t>(16, 255));
    auto seeThrough = Sprite::FromPixels("test/see-through", 2, 2, std::vector<uint8_t>(16, 128));
    const Quad screen{0, 0, W, H};
    const Quad small{10, 10, 100, 100};
    // Decides by address, not by pixels: the one sprite reported opaque is `solid`.
    auto opaque = [&](const Sprite& s) { return &s == solid.get(); };
    struct Case {
        std::string name;
        std::function<void(UIDrawList&)> build;
        size_t batch;
        uint32_t index;
    };
    // An expected 0, 0 means that no covering rectangle was found and drawing starts with the
    // first batch.
    const std::vector<Case> cases = {
        {"nothing covers: from the start",
         [&](UIDrawList& l) {
             AddBatch(l, {small}, solid.get());
             AddBatch(l, {small, small}, seeThrough.get());
         },
         0, 0},
        {"a full-screen opaque panel over the menu",
         [&](UIDrawList& l) {
             AddBatch(l, {small, small}, seeThrough.get());
             // The batch starts at index 12, after two quads of six. Its own small quad comes
             // before the covering one, so drawing starts inside the batch, at 12 + 6 = 18.
             AddBatch(l, {small, screen, small}, solid.get());
             AddBatch(l, {small}, seeThrough.get(), 0);
         },
         1, 18},
        {"the last of two covering panels",
         [&](UIDrawList& l) {
             AddBatch(l, {screen}, solid.get());
             AddBatch(l, {small}, seeThrough.get());
             // The panel in batch 0 covers the screen as well, but the later one wins: 6 + 6
             // indices lie before it.
             AddBatch(l, {screen, small}, solid.get());
         },
         2, 12},
        {"larger than the screen still covers it",
         [&](UIDrawList& l) {
             AddBatch(l, {small}, seeThrough.get());
             AddBatch(l, {{-20, -30, W + 5, H + 40}}, solid.get());
         },
         1, 6},
        {"a see-through sprite hides nothing",
         [&](UIDrawList& l) {
             AddBatch(l, {small}, solid.get());
             AddBatch(l, {screen}, seeThrough.get());
         },
         0, 0},
        {"a faded colour hides nothing",
         [&](UIDrawList& l) {
             AddBatch(l, {small}, solid.get());
             // Alpha 254 is one step below full, so the colour lets a little of what is behind
             // show even with an opaque sprite.
             AddBatch(l, {{0, 0, W, H, 254}}, solid.get());
         },
         0, 0},
        {"one pixel short of the screen hides nothing",
         [&](UIDrawList& l) {
             AddBatch(l, {small}, solid.get());
             AddBatch(l, {{0, 0, W, H - 1}}, solid.get());
         },
         0, 0},
        {"two triangles on the same side of a diagonal leave a gap",
         [&](UIDrawList& l) {
             AddBatch(l, {small}, solid.get());
             // Leaving out corners 3 and 2 gives triangles 0-1-2 and 0-1-3. Both stand on the
             // bottom edge, so they overlap low down and leave the middle of the top edge bare,
             // though the four corners are the screen's.
             AddBatch(l, {{0, 0, W, H, 255, 3, 2}}, solid.get());
         },
         0, 0},
        {"triangles split along the other diagonal",
         [&](UIDrawList& l) {
             AddBatch(l, {small}, solid.get());
             // Triangles 0-2-3 and 0-1-3 meet along the diagonal from lower left to upper right
             // and fill the screen just as the default split does.
             AddBatch(l, {{0, 0, W, H, 255, 1, 2}}, solid.get());
         },
         1, 6},
        {"a clip smaller than the screen hides nothing",
         [&](UIDrawList& l) {
             AddBatch(l, {small}, solid.get());
             // The quad itself covers the screen; the clip cuts it down to the lower half, and the
             // clipped area is what counts.
             AddBatch(l, {screen}, solid.get(), -1, true, {0, 0, W, H / 2.0f});
         },
         0, 0},
        {"a clip as large as the screen",
         [&](UIDrawList& l) {
             AddBatch(l, {small}, solid.get());
             AddBatch(l, {screen}, solid.get(), -1, true, {0, 0, W, H});
         },
         1, 6},
        {"glyphs are never opaque",
         [&](UIDrawList& l) {
             AddBatch(l, {small}, solid.get());
             // A glyph batch has a page and no sprite, so there is nothing to hand to the
             // callback, which takes a reference.
             AddBatch(l, {screen}, nullptr, 0);
         },
         0, 0},
    };
    for (const Case& c : cases) {
        UIDrawList list;
        c.build(list);
        const UIGLRenderer::Start start = UIGLRenderer::FirstVisible(list, W, H, opaque);
        EXPECT_EQ(start.batch, c.batch) << c.name;
        EXPECT_EQ(start.index, c.index) << c.name;
        // Found or not is what hides the scene under the interface.
        EXPECT_EQ(start.covered, c.batch != 0 || c.index != 0) << c.name;
    }
    UIDrawList empty;
    EXPECT_EQ(UIGLRenderer::FirstVisible(empty, W, H, opaque).batch, 0u);
}

TEST(UIGLRendererStart, ASpriteIsAskedAboutOnlyWhenItsRectangleCoversTheScreen) {
    auto solid = Sprite::FromPixels("test/solid", 2, 2, std::vector<uint8_t>(16, 255));
    UIDrawList list;
    AddBatch(list, {{0, 0, 50, 50}}, solid.get());
    int asked = 0;
    // Counts the question, then answers yes. The 50 x 50 rectangle gives batch 0 either way, so
    // only the count shows whether the callback ran.
    auto opaque = [&](const Sprite&) { return ++asked, true; };
    EXPECT_EQ(UIGLRenderer::FirstVisible(list, W, H, opaque).batch, 0u);
    EXPECT_EQ(asked, 0) << "a large sprite may not be painted yet: it is asked only when it matters";
}

} // namespace

namespace {

// A sprite sampled at its size or larger fetches one level; drawn smaller it keeps its mipmaps.
TEST(UIGLRendererSampling, OnlyTrianglesDrawnAtTheirSizeOrLargerSkipMipmaps) {
    auto v = [](float x, float y, float u, float t) { return UIVertex{x, y, u, t, 255, 255, 255, 255}; };
    // `plain` is the expected answer: true when the triangle needs no mipmaps because no direction
    // packs more than one texel into a pixel.
    struct Case {
        const char* name;
        UIVertex a, b, c;
        int width, height;
        bool plain;
    };
    // Texels per pixel is the texture span times the texture size, divided by the drawn length.
    // The halved icon has 256 / 128 = 2. The squeezed one has 64 / 40 = 1.6 down its short axis,
    // which decides although the other axis is stretched. Turned an eighth, an edge is about 28.3
    // pixels long for 32 texels, so length along the edge matters, not its x or y extent. The last
    // triangle has its corners on one line and is expected to pass.
    const Case cases[] = {
        {"one texel per pixel", v(0, 0, 0, 0), v(64, 0, 1, 0), v(0, 64, 0, 1), 64, 64, true},
        {"stretched gradient", v(0, 0, 0, 0), v(540, 0, 1, 0), v(0, 230, 0, 1), 8, 128, true},
        {"an icon at half its size", v(0, 0, 0, 0), v(128, 0, 1, 0), v(0, 128, 0, 1), 256, 256, false},
        {"squeezed along one axis only", v(0, 0, 0, 0), v(300, 0, 1, 0), v(0, 40, 0, 1), 64, 64, false},
        {"turned a quarter at its size", v(0, 0, 0, 0), v(0, 32, 1, 0), v(-32, 0, 0, 1), 32, 32, true},
        {"turned an eighth, a little smaller", v(0, 0, 0, 0), v(20, 20, 1, 0), v(-20, 20, 0, 1), 32, 32,
         false},
        {"no area", v(0, 0, 0, 0), v(10, 0, 1, 0), v(20, 0, 0, 1), 256, 256, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UIGLRenderer::AtMostOneTexelPerPixel(c.a, c.b, c.c, c.width, c.height), c.plain) << c.name;
}

} // namespace
