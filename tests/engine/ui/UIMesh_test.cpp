// What the interface draws, checked on the draw list (no GPU): nine-slicing, fills, aspect, text quads,
// shadows, group alpha, masks and culling; the list kept while nothing it shows changed.
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiTestKit.h"
#include "support/EngineTest.h"

#include <cstring>
#include <functional>
#include <set>

using namespace engine;
using ui_test::Add;

namespace {

// Checks the interface's geometry by reading the vertices, indices and batches of the draw list,
// so nothing here needs a GPU. The fixture makes a canvas before each of its tests; a test adds
// widgets, sets their fields and calls Draw(), then boils the list down to edge positions or a
// covered area that can be worked out by hand. Draw() returns a reference to the system's list, so
// results are read before the next build, or copied when two builds are compared. The last test
// needs no canvas and drives the font atlas directly.
class UIMesh : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        canvas = ui_test::MakeCanvas();
    }
    const UIDrawList& Draw() { return UISystem::Get().BuildDrawList(); }
    // Collects the x or y positions in ascending order, each once, so corners shared by
    // neighbouring patches collapse into one cut line. Going through whole hundredths absorbs
    // float noise (131.999 becomes 13200, then 132), which lets the tests compare with exact
    // equality.
    static std::vector<float> Distinct(const UIDrawList& l, bool x) {
        std::set<int> s;
        for (const auto& v : l.vertices)
            s.insert(static_cast<int>(std::lround((x ? v.x : v.y) * 100)));
        std::vector<float> out;
        for (int i : s)
            out.push_back(i / 100.0f);
        return out;
    }
    // Adds half the cross product of each triangle, ignoring winding. Overlaps count twice, so the
    // sum equals the visible area only where triangles do not overlap.
    static float Area(const UIDrawList& l) {
        float a = 0;
        // Written as i + 2 < size because size() - 2 would wrap around on an empty list.
        for (size_t i = 0; i + 2 < l.indices.size(); i += 3) {
            const UIVertex &p = l.vertices[l.indices[i]], &q = l.vertices[l.indices[i + 1]],
                           &r = l.vertices[l.indices[i + 2]];
            a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
        }
        return a;
    }
    Canvas* canvas = nullptr;
};

TEST_F(UIMesh, SlicedCornersKeepTheirSizeAndShrinkAlike) {
    // After the two anchors come position, size and pivot. With all anchors and the pivot at the
    // lower-left corner, the box covers x 100 to 400 and y 200 to 300.
    auto* img = Add<Image>(*canvas, "Box", {0, 0}, {0, 0}, {100, 200}, {300, 100}, {0, 0});
    img->SetSpriteByName("ui/rounded"); // 32-pixel borders
    img->imageType = ImageType::Sliced;
    EXPECT_EQ(Distinct(Draw(), true), (std::vector<float>{100, 132, 368, 400}));
    EXPECT_EQ(Distinct(Draw(), false), (std::vector<float>{200, 232, 268, 300}));
    // Nine patches of two triangles each, six indices per patch.
    EXPECT_EQ(Draw().indices.size(), 9u * 6);
    // Doubling the multiplier halves the borders: 32 / 2 = 16, so the cuts move to 116 and 384.
    img->pixelsPerUnitMultiplier = 2;
    EXPECT_EQ(Distinct(Draw(), true), (std::vector<float>{100, 116, 384, 400}));
    img->pixelsPerUnitMultiplier = 1;
    // Two 32-pixel corners need 64 pixels but the height has 20, so both axes shrink by 20 / 64
    // and a corner becomes 10. Scaling each axis alone would make them 20 wide. The middle row has
    // no height left, which is why only three y values remain.
    img->GetComponent<UIRect>()->sizeDelta = {40, 20}; // smaller than its corners: round corners of 10
    EXPECT_EQ(Distinct(Draw(), true), (std::vector<float>{100, 110, 130, 140}));
    EXPECT_EQ(Distinct(Draw(), false), (std::vector<float>{200, 210, 220}));
    // Only the centre patch goes. The full size is restored as well, so the other eight have area
    // again.
    img->fillCenter = false;
    img->GetComponent<UIRect>()->sizeDelta = {300, 100};
    EXPECT_EQ(Draw().indices.size(), 8u * 6);
}

TEST_F(UIMesh, FilledImagesShowTheirPart) {
    auto* img = Add<Image>(*canvas, "Bar", {0, 0}, {0, 0}, {100, 100}, {400, 200}, {0, 0});
    img->SetSpriteByName("ui/white");
    img->imageType = ImageType::Filled;
    img->fillMethod = FillMethod::Horizontal;
    img->fillOrigin = 1; // from the right
    img->fillAmount = 0.25f;
    const UIDrawList& h = Draw();
    EXPECT_EQ(Distinct(h, true), (std::vector<float>{400, 500}));
    // The texture must be cut along with the quad: the last quarter of the bar samples u from 0.75
    // to 1 instead of squeezing the whole sprite into 100 pixels.
    float maxU = 0, minU = 1;
    for (const auto& v : h.vertices) {
        maxU = std::max(maxU, v.u);
        minU = std::min(minU, v.u);
    }
    EXPECT_NEAR(minU, 0.75f, 1e-5f);
    EXPECT_NEAR(maxU, 1.0f, 1e-5f);

    img->fillMethod = FillMethod::Vertical;
    img->fillOrigin = 0;
    img->fillAmount = 0.5f;
    EXPECT_EQ(Distinct(Draw(), false), (std::vector<float>{100, 200}));

    // Radial from the top, clockwise: a quarter is the upper-right quadrant, and areas follow at 45-degree
    // steps.
    img->fillMethod = FillMethod::Radial360;
    img->fillOrigin = 2;
    img->fillAmount = 0.25f;
    const UIDrawList& r = Draw();
    // The box spans 100 to 500 by 100 to 300, so its centre is (300, 200); the small slack allows
    // for rounding at the centre lines.
    for (const auto& v : r.vertices) {
        EXPECT_GE(v.x, 300 - 1e-3f);
        EXPECT_GE(v.y, 200 - 1e-3f);
    }
    EXPECT_NEAR(Area(r), 400 * 200 * 0.25f, 1);
    // Five eighths must cover 50000 of the 80000 square pixels. That holds only if the sweep is
    // stretched with the box, its diagonal steps ending in the corners; true 45-degree rays in
    // this 2:1 box would cover 45000.
    img->fillAmount = 0.625f;
    EXPECT_NEAR(Area(Draw()), 400 * 200 * 0.625f, 1);
    img->fillClockwise = false;
    img->fillAmount = 0.25f;
    for (const auto& v : Draw().vertices)
        EXPECT_LE(v.x, 300 + 1e-3f) << "counter-clockwise from the top: the upper-left quadrant";
    img->fillAmount = 0;
    EXPECT_TRUE(Draw().indices.empty());
}

TEST_F(UIMesh, PreserveAspectFitsTheSpriteInside) {
    auto* img = Add<Image>(*canvas, "Coin", {0, 0}, {0, 0}, {0, 0}, {300, 100}, {0, 0});
    img->SetSpriteByName("ui/coin"); // square
    // The square fits as 100 by 100, leaving 200 pixels of width that the pivot shares out: pivot
    // 0 puts it at 0 to 100, pivot 0.5 at 100 to 200.
    img->preserveAspect = true;
    EXPECT_EQ(Distinct(Draw(), true), (std::vector<float>{0, 100})) << "placed by the pivot: at the left";
    EXPECT_EQ(Distinct(Draw(), false), (std::vector<float>{0, 100}));
    UIRect* r = img->GetComponent<UIRect>();
    r->pivot = {0.5f, 0.5f};
    r->anchoredPosition = {150, 50}; // the same rectangle, pivot in the middle
    EXPECT_EQ(Distinct(Draw(), true), (std::vector<float>{100, 200}));
}

TEST_F(UIMesh, TextMakesOneQuadPerVisibleGlyphInsideItsBox) {
    auto* label = Add<Text>(*canvas, "Label", {0, 0}, {0, 0}, {200, 300}, {600, 120}, {0, 0});
    label->text = "Hi there";
    label->fontSize = 50;
    label->alignment = TextAnchor::MiddleCenter;
    const UIDrawList& l = Draw();
    // Eight characters, but the space makes no quad.
    EXPECT_EQ(l.vertices.size(), 7u * 4);
    for (const auto& b : l.batches)
        EXPECT_GE(b.texture.fontPage, 0);
    for (const auto& v : l.vertices) {
        EXPECT_GT(v.x, 200);
        EXPECT_LT(v.x, 800);
        EXPECT_GT(v.y, 300);
        EXPECT_LT(v.y, 420);
    }
}

TEST_F(UIMesh, ShadowsGroupsMasksAndCulling) {
    auto* img = Add<Image>(*canvas, "Shadowed", {0, 0}, {0, 0}, {100, 100}, {200, 200}, {0, 0});
    auto* shadow = img->sceneObject().AddComponent<Shadow>();
    shadow->effectDistance = {5, -5};
    shadow->effectColor = {0, 0, 0, 0.5f};
    canvas->sceneObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    const UIDrawList& l = Draw();
    // Four vertices for the shadow, then four for the image, so index 4 is the image's first
    // corner.
    ASSERT_EQ(l.vertices.size(), 8u);
    EXPECT_FLOAT_EQ(l.vertices[0].x, 105); // the shadow first, beneath
    EXPECT_FLOAT_EQ(l.vertices[0].y, 95);
    EXPECT_EQ(l.vertices[0].r, 0);
    // The shadow's own alpha and the group's multiply: 0.5 * 0.5 * 255 is about 64, while the
    // opaque image gets 0.5 * 255, about 128. The tolerance of 1 accepts either rounding.
    EXPECT_NEAR(l.vertices[0].a, 64, 1);
    EXPECT_EQ(l.vertices[4].r, 255);
    EXPECT_NEAR(l.vertices[4].a, 128, 1);
    canvas->GetComponent<CanvasGroup>()->alpha = 0;
    EXPECT_TRUE(Draw().vertices.empty()) << "invisible graphics are left out";
    canvas->GetComponent<CanvasGroup>()->alpha = 1;
    // Switched off with its shadow, so that the counts below cover only the new widgets.
    img->sceneObject().SetActive(false);

    // The viewport spans y 500 to 900. Inside sits at 800 to 1000 and crosses the top edge, so it
    // is drawn but needs clipping; Outside starts at 950 and is dropped whole.
    auto* view = Add<Image>(*canvas, "View", {0, 0}, {0, 0}, {0, 500}, {400, 400}, {0, 0});
    view->sceneObject().AddComponent<RectMask>();
    Add<Image>(*view, "Inside", {0, 0}, {0, 0}, {0, 300}, {400, 200}, {0, 0});
    Add<Image>(*view, "Outside", {0, 0}, {0, 0}, {0, 450}, {400, 200}, {0, 0});
    Add<Image>(*canvas, "Off Screen", {0, 0}, {0, 0}, {-500, 0}, {100, 100}, {0, 0});
    const UIDrawList& m = Draw();
    ASSERT_EQ(m.vertices.size(), 8u) << "the viewport and the child inside it";
    ASSERT_EQ(m.batches.size(), 2u);
    // The mask clips the children, not the graphic on its own object. That difference in clipping
    // keeps the two quads in separate batches.
    EXPECT_FALSE(m.batches[0].clipped);
    EXPECT_TRUE(m.batches[1].clipped);
    EXPECT_TRUE(m.batches[1].clip == LayoutRect(0, 500, 400, 400));
}

TEST_F(UIMesh, GraphicsThatCannotChangeAPixelDrawNothingAndSplitNoDraws) {
    Add<Image>(*canvas, "Below", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0});
    // Stretched over the whole canvas, and with a sprite the squares do not use: if it left any
    // geometry in the list, it would split their batch.
    auto* blocker = Add<Image>(*canvas, "Blocker", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0});
    blocker->SetSpriteByName("ui/rounded");
    blocker->color.a = 0; // catches touches, shows nothing
    // No width, so no area, although its colour is visible.
    auto* flat = Add<Image>(*canvas, "Flat", {0, 0}, {0, 0}, {0, 200}, {0, 100}, {0, 0});
    flat->SetSpriteByName("ui/rounded");
    Add<Image>(*canvas, "Above", {0, 0}, {0, 0}, {200, 0}, {100, 100}, {0, 0});
    const UIDrawList& l = Draw();
    EXPECT_EQ(l.indices.size(), 12u) << "only the two plain squares";
    ASSERT_EQ(l.batches.size(), 1u) << "the squares share their texture: one draw";
    EXPECT_EQ(l.batches[0].indexCount, 12u);
    EXPECT_FLOAT_EQ(Area(l), 2 * 100 * 100);

    blocker->color.a = 0.5f;
    const UIDrawList& shown = Draw();
    // Square, blocker, square: joining the squares would move one of them to the wrong side of the
    // blocker. Flat still adds nothing.
    EXPECT_EQ(shown.batches.size(), 3u) << "a visible blocker between them keeps the drawing order";
}

// Strict equality: vertices must match bit for bit and in order, and the batches must agree on
// texture, index count and whether they are clipped.
bool SameList(const UIDrawList& a, const UIDrawList& b) {
    auto sameBytes = [](const auto& x, const auto& y) {
        // The size goes first so memcmp cannot read past the shorter list, and empty lists skip it
        // because their data() may be null.
        return x.size() == y.size() &&
               (x.empty() || std::memcmp(x.data(), y.data(), x.size() * sizeof(x[0])) == 0);
    };
    if (!sameBytes(a.vertices, b.vertices) || a.indices != b.indices || a.batches.size() != b.batches.size())
        return false;
    for (size_t i = 0; i < a.batches.size(); ++i)
        if (!(a.batches[i].texture == b.batches[i].texture) ||
            a.batches[i].indexCount != b.batches[i].indexCount ||
            a.batches[i].clipped != b.batches[i].clipped)
            return false;
    return true;
}

/// Paints a bar of its own from a field the interface does not know.
class Bar final : public Graphic {
public:
    float fill = 1;
    // Narrows the rectangle from the right and lets the base class draw it: at fill 0.5 a bar 400
    // wide becomes 200.
    void PopulateMesh(UIMeshBuilder& mesh, const LayoutRect& r) override {
        Graphic::PopulateMesh(mesh, {r.x, r.y, r.width * fill, r.height});
    }
};

// However a drawn field changes, the list is built again and matches one built from scratch; with no
// change it is kept.
TEST_F(UIMesh, DrawListKeptUntilSomethingItShowsChanges) {
    // Handed to each change as an argument, because the table of cases is written before any
    // widget exists and the widgets are made anew for every case.
    struct Widgets {
        Image* image;
        Text* label;
        Shadow* shadow;
        CanvasGroup* group;
        Graphic* plain;
    };
    struct Case {
        const char* what;
        std::function<void(Widgets&)> change;
    };
    const Case cases[] = {
        {"image colour",
         [](Widgets& s) {
             s.image->color = {1, 0, 0, 1};
         }},
        {"fill amount", [](Widgets& s) { s.image->fillAmount = 0.25f; }},
        {"sprite", [](Widgets& s) { s.image->SetSpriteByName("ui/star"); }},
        {"text", [](Widgets& s) { s.label->text = "Goal"; }},
        {"text colour",
         [](Widgets& s) {
             s.label->color = {0, 0, 1, 1};
         }},
        {"tint",
         [](Widgets& s) {
             s.plain->SetTint({0.5f, 0.5f, 0.5f, 1});
         }},
        {"shadow colour",
         [](Widgets& s) {
             s.shadow->effectColor = {1, 1, 0, 1};
         }},
        {"group alpha", [](Widgets& s) { s.group->alpha = 0.5f; }},
        {"graphic switched off", [](Widgets& s) { s.plain->SetEnabled(false); }},
        {"moved", [](Widgets& s) { s.plain->GetComponent<UIRect>()->anchoredPosition.y += 30; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty engine, so the one extra build counted below can only
        // come from its own change. The old canvas pointer is replaced at once.
        Engine::Reset();
        canvas = ui_test::MakeCanvas();
        Widgets s{};
        s.group = Add<CanvasGroup>(*canvas, "Panel", {0, 0}, {1, 1}, {0, 0}, {0, 0});
        s.image = Add<Image>(*s.group, "Bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {400, 60});
        s.image->SetSpriteByName("ui/pill");
        // Filled, so that the fill amount case has something to cut.
        s.image->imageType = ImageType::Filled;
        s.image->fillMethod = FillMethod::Horizontal;
        s.label = Add<Text>(*s.group, "Score", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 100});
        s.label->text = "Score 120";
        s.shadow = s.label->sceneObject().AddComponent<Shadow>();
        s.plain = Add<Graphic>(*s.group, "Dot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -200}, {50, 50});
        UISystem& ui = UISystem::Get();
        // A copy on purpose: a reference could show the later build, and the comparison after the
        // change would then be of a list with itself.
        UIDrawList before = ui.BuildDrawList();
        const uint64_t builds = ui.drawListBuilds();
        EXPECT_TRUE(SameList(ui.BuildDrawList(), before));
        EXPECT_EQ(ui.drawListBuilds(), builds) << "nothing changed: the list is kept";
        c.change(s);
        const UIDrawList& after = ui.BuildDrawList();
        // Exactly one more build: zero would mean the change went unnoticed.
        EXPECT_EQ(ui.drawListBuilds(), builds + 1);
        EXPECT_FALSE(SameList(after, before)) << "the change shows";
        UIDrawList fresh;
        // Builds straight from the canvases into a separate list, bypassing the kept one, so
        // leftovers from before the change would show up as a difference.
        UIRenderer::Build(ui.RootCanvases(), fresh);
        EXPECT_TRUE(SameList(after, fresh));
    }
    // A graphic of the game's own says nothing of its fields: its canvas is drawn anew every time.
    Engine::Reset();
    canvas = ui_test::MakeCanvas();
    Bar* bar = Add<Bar>(*canvas, "Own", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40});
    // Kept as a number, and compared as a ratio, so the check does not depend on how the canvas
    // scales its units.
    const float fullWidth = Area(UISystem::Get().BuildDrawList());
    bar->fill = 0.5f;
    EXPECT_NEAR(Area(UISystem::Get().BuildDrawList()), fullWidth / 2, 1.0f);
}

TEST(FontAtlasRows, NewGlyphsReportTheRowsTheyWentInto) {
    FontAtlas atlas;
    const AtlasGlyph a = atlas.Glyph(false, 'A', 40);
    ASSERT_EQ(a.page, 0);
    // A version marks a moment: asking for changes since it leaves out the rows of A, while asking
    // since 0 includes them.
    const uint64_t afterA = atlas.pageVersion(0);
    int top = -1, bottom = -1;
    atlas.ChangedRows(0, afterA, top, bottom);
    EXPECT_EQ(top, bottom) << "nothing new since";
    atlas.ChangedRows(0, 0, top, bottom);
    EXPECT_EQ(top, a.y);
    // The range is half open: bottom is one past the last row, so equal values mean no rows.
    EXPECT_EQ(bottom, a.y + a.height);

    const AtlasGlyph big = atlas.Glyph(true, 'W', 200); // taller: a shelf of its own below
    const AtlasGlyph small = atlas.Glyph(false, '.', 12);
    // One span has to cover both new glyphs, whichever of them lies higher.
    atlas.ChangedRows(0, afterA, top, bottom);
    EXPECT_EQ(top, std::min(big.y, small.y));
    EXPECT_EQ(bottom, std::max(big.y + big.height, small.y + small.height));
    EXPECT_GT(bottom, a.y + a.height);
    // An unknown page gives an empty range.
    atlas.ChangedRows(5, 0, top, bottom);
    EXPECT_EQ(top, bottom) << "no such page";
}

} // namespace
