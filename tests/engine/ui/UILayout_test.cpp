// Rectangles from anchors, pivots and scales; canvas scaling on phone shapes; the layout groups, size
// fitters and rebuilds after children change; the frame's pass skipping a canvas where nothing changed.
#include "engine/core/TypeRegistry.h"
#include "engine/scene/LoadContext.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiTestKit.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "support/EngineTest.h"

#include <functional>

using namespace engine;
using ui_test::Add;

namespace {

// Compares laid-out rectangles with numbers worked out by hand, on a canvas whose units run from
// the lower left and are 1080 x 1920 unless a test says otherwise. Tests build a small tree with
// Add, run UpdateLayout or a whole frame, then read canvasRect, screenRect or rect. The first ones
// cover single rules of placement and the groups that place children. The later ones are about
// timing: when a child added during a frame gets its place, and whether a frame skips a canvas
// that did not change yet still notices a change made by a plain field write.
class UILayout : public testing_support::EngineTest {};

void ExpectRect(const LayoutRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST_F(UILayout, AnchorsPivotsAndScales) {
    Canvas* canvas = ui_test::MakeCanvas();
    // The anchors pick a part of the parent, the size is added to that part, and the pivot is the
    // point that the position moves. For the top-left corner: anchor (0, 1920) plus (30, -40) puts
    // the upper left corner at (30, 1880), and a height of 100 makes the lower edge 1780. For the
    // insets, 1080 - 40 = 1040 wide, with half of the 40 on each side.
    struct Case {
        const char* what;
        Vector2 amin, amax, pos, size, pivot;
        LayoutRect expected;
    } cases[] = {
        {"stretch with insets", {0, 0}, {1, 1}, {0, 0}, {-40, -100}, {0.5f, 0.5f}, {20, 50, 1040, 1820}},
        {"stretch, pivot moves nothing", {0, 0}, {1, 1}, {10, -20}, {0, 0}, {0, 1}, {10, -20, 1080, 1920}},
        {"top-left corner", {0, 1}, {0, 1}, {30, -40}, {200, 100}, {0, 1}, {30, 1780, 200, 100}},
        {"bottom-right corner", {1, 0}, {1, 0}, {-30, 40}, {200, 100}, {1, 0}, {850, 40, 200, 100}},
        {"centre, pivot at its centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {300, 100},
         {0.5f, 0.5f},
         {390, 910, 300, 100}},
        {"centre, pivot lower-left",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {300, 100},
         {0, 0},
         {540, 960, 300, 100}},
        {"top band", {0, 1}, {1, 1}, {0, -10}, {-100, 160}, {0.5f, 1}, {50, 1750, 980, 160}},
    };
    // Filled in the order of the cases, so the same index finds both the rectangle and its
    // expected values.
    std::vector<UIRect*> rects;
    for (const auto& c : cases)
        rects.push_back(Add(*canvas, c.what, c.amin, c.amax, c.pos, c.size, c.pivot));
    canvas->UpdateLayout();
    for (size_t i = 0; i < rects.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const LayoutRect& e = cases[i].expected;
        ExpectRect(rects[i]->canvasRect(), e.x, e.y, e.width, e.height);
    }

    // A child of a scaled parent: scaled about the parent's pivot, rect() stays in its own units.
    UIRect* panel = Add(*canvas, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    // Without the scale the panel starts at (340, 760). Halved about its pivot at (540, 960), it
    // starts at (440, 860) and is 200 wide.
    panel->transform().SetLocalScale({0.5f, 0.5f, 1});
    UIRect* child = Add(*panel, "Child", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0});
    canvas->UpdateLayout();
    ExpectRect(panel->canvasRect(), 440, 860, 200, 200);
    ExpectRect(child->canvasRect(), 440, 860, 50, 50);
    // The parent's scale shows in canvasRect, where the child measures 50, but not here, where it
    // keeps its own 100.
    ExpectRect(child->rect(), 0, 0, 100, 100);
    // Screen pixels come back to the child's own units.
    Vector2 local = child->ScreenToLocal({465, 885});
    EXPECT_NEAR(local.x, 50, 1e-3f);
    EXPECT_NEAR(local.y, 50, 1e-3f);
}

TEST_F(UILayout, CanvasScalesToThePhoneShape) {
    // Width alone gives w / 1080 and height alone h / 1920; `match` blends the two on a log scale.
    // For 1080 x 2400 they are 1 and 1.25, and halfway between is the square root of 1.25, about
    // 1.118.
    struct Case {
        int w, h;
        float match;
        float scale;
    } cases[] = {
        {1080, 1920, 0.5f, 1.0f},       // the reference itself
        {540, 960, 0.5f, 0.5f},         // same shape, half the pixels
        {1080, 2400, 0.0f, 1.0f},       // tall phone, keep the width: a taller canvas
        {1080, 2400, 1.0f, 1.25f},      // keep the height: a narrower canvas
        {1080, 2400, 0.5f, 1.118034f},  // between, on a log scale
        {1536, 2048, 0.0f, 1.4222222f}, // tablet
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " match " << c.match);
        Canvas* canvas = ui_test::MakeCanvas(c.w, c.h, c.match);
        UIRect* full = Add(*canvas, "Full", {0, 0}, {1, 1}, {0, 0}, {0, 0});
        canvas->UpdateLayout();
        EXPECT_NEAR(canvas->scale(), c.scale, 1e-4f);
        // The canvas is measured in its own units, so a larger scale means fewer of them: at 1.25
        // the 1080 pixels are 864 units wide.
        EXPECT_NEAR(canvas->size().x, c.w / c.scale, 1e-2f);
        // Whatever the scale, a stretched rectangle covers the screen exactly when measured in
        // pixels.
        ExpectRect(full->screenRect(), 0, 0, static_cast<float>(c.w), static_cast<float>(c.h));
        // Takes the canvas away before the next case, which changes the screen size and makes its
        // own.
        World::Get().RemoveNow(&canvas->sceneObject());
    }
}

TEST_F(UILayout, GridOfSevenFillsRowsFromTheUpperLeft) {
    Canvas* canvas = ui_test::MakeCanvas();
    auto* grid = Add<GridLayoutGroup>(*canvas, "Grid", {0, 1}, {0, 1}, {100, -100}, {500, 600}, {0, 1});
    // Replaces the 10 x 10 the cells are created with. Together with the spacing it makes a step
    // of 130 across and 100 down.
    grid->cellSize = {120, 80};
    grid->spacing = {10, 20};
    // The order is left, right, top, bottom, as the 15 and 25 in the expected positions show.
    grid->padding = {15, 0, 25, 0};
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = 3;
    std::vector<UIRect*> cells;
    for (int i = 0; i < 7; ++i)
        cells.push_back(Add(*grid, "Cell" + std::to_string(i), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}));
    canvas->UpdateLayout();
    // The grid's top-left corner is at (100, 1820) in canvas units.
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        // Rows fill from left to right, then downwards: cell 4 is column 1, row 1, at x = 115 +
        // 130 = 245 and y = 1715 - 100 = 1615.
        int col = i % 3, row = i / 3;
        ExpectRect(cells[static_cast<size_t>(i)]->canvasRect(), 100 + 15 + col * 130.0f,
                   1820 - 25 - 80 - row * 100.0f, 120, 80);
    }
    // Axis 1 is the height. Seven cells in three columns need three rows, so the last row counts
    // in full although it holds one cell: 25 + 240 + 40 = 305.
    EXPECT_NEAR(grid->GetComponent<UIRect>()->preferredSize(1), 25 + 3 * 80 + 2 * 20, 1e-3f);

    // Centred cells: the three rows of 3, 3, 1 sit in the middle of the grid.
    grid->childAlignment = TextAnchor::MiddleCenter;
    canvas->UpdateLayout();
    // The width of a full row, 380. The grid has 500 - 15 = 485 inside its padding, so half of the
    // remaining 105 goes to the left and the first cell starts at 167.5.
    float required = 3 * 120 + 2 * 10;
    float left = 100 + 15 + (500 - 15 - required) * 0.5f;
    EXPECT_NEAR(cells[0]->canvasRect().x, left, 1e-3f);
}

TEST_F(UILayout, VerticalListSizesItsItemsAndFitsItsContent) {
    Canvas* canvas = ui_test::MakeCanvas();
    auto* list = Add<VerticalLayoutGroup>(*canvas, "List", {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
    list->padding = {10, 10, 20, 30};
    list->spacing = 8;
    // The group sets the items' sizes, which is why they can be created with a size of 0: width
    // comes from the list and height from preferredHeight.
    list->childControlWidth = list->childControlHeight = true;
    list->childForceExpandHeight = false;
    auto* fitter = list->sceneObject().AddComponent<ContentSizeFitter>();
    // The list starts with no height. Its fitter takes the preferred height of the group, 20 + 300
    // + 16 + 30 = 366, and as the pivot is at the top it grows downwards.
    fitter->verticalFit = FitMode::PreferredSize;
    std::vector<UIRect*> items;
    for (float h : {100.0f, 60.0f, 140.0f}) {
        auto* e = Add<LayoutElement>(*list, "Item", {0, 0}, {0, 0}, {0, 0}, {0, 0});
        e->preferredHeight = h;
        items.push_back(e->GetComponent<UIRect>());
    }
    auto* hidden = Add<LayoutElement>(*list, "Hidden", {0, 0}, {0, 0}, {0, 0}, {0, 0});
    // Large enough to upset both the total height and the fitter if it were counted.
    hidden->preferredHeight = 500;
    hidden->sceneObject().SetActive(false); // an inactive child takes no room
    canvas->UpdateLayout();
    UIRect* listRect = list->GetComponent<UIRect>();
    ExpectRect(listRect->canvasRect(), 0, 1920 - (20 + 100 + 60 + 140 + 2 * 8 + 30), 1080,
               20 + 300 + 16 + 30);
    ExpectRect(items[0]->canvasRect(), 10, 1920 - 20 - 100, 1060, 100);
    // Each item lies below the earlier ones and their gaps: 108 is 100 + 8, and the 176 of the
    // next line is 100 + 8 + 60 + 8.
    ExpectRect(items[1]->canvasRect(), 10, 1920 - 20 - 108 - 60, 1060, 60);
    ExpectRect(items[2]->canvasRect(), 10, 1920 - 20 - 176 - 140, 1060, 140);
}

TEST_F(UILayout, RowSharesSpareRoomByFlexibleWidth) {
    Canvas* canvas = ui_test::MakeCanvas();
    auto* row = Add<HorizontalLayoutGroup>(*canvas, "Row", {0, 0}, {0, 0}, {0, 0}, {1000, 100}, {0, 0});
    row->childControlWidth = row->childControlHeight = true;
    // Spare room then goes only to children with a flexible width, so the fixed element and the
    // label keep what they prefer.
    row->childForceExpandWidth = false;
    row->spacing = 20;
    auto* fixed = Add<LayoutElement>(*row, "Fixed", {0, 0}, {0, 0}, {0, 0}, {0, 0});
    fixed->preferredWidth = 200;
    auto* one = Add<LayoutElement>(*row, "One", {0, 0}, {0, 0}, {0, 0}, {0, 0});
    one->flexibleWidth = 1;
    auto* three = Add<LayoutElement>(*row, "Three", {0, 0}, {0, 0}, {0, 0}, {0, 0});
    three->flexibleWidth = 3;
    // A label asks for the width of its text.
    auto* label = Add<Text>(*row, "Label", {0, 0}, {0, 0}, {0, 0}, {0, 0});
    label->text = "Hi";
    label->fontSize = 40;
    canvas->UpdateLayout();
    float labelWidth = label->preferredWidth();
    EXPECT_GT(labelWidth, 40);
    // What is left after the preferred widths and the three gaps between four children. It is
    // split 1 to 3, so the first flexible child gets a quarter.
    float spare = 1000 - 200 - labelWidth - 3 * 20;
    EXPECT_NEAR(fixed->GetComponent<UIRect>()->canvasRect().width, 200, 1e-3f);
    EXPECT_NEAR(one->GetComponent<UIRect>()->canvasRect().width, spare / 4, 1e-2f);
    EXPECT_NEAR(three->GetComponent<UIRect>()->canvasRect().width, spare * 3 / 4, 1e-2f);
    // The last child ends at the row's right edge, so the widths and gaps together use up the 1000
    // units.
    EXPECT_NEAR(label->GetComponent<UIRect>()->canvasRect().xMax(), 1000, 1e-2f);
    EXPECT_NEAR(label->GetComponent<UIRect>()->canvasRect().height, 100, 1e-3f);
}

/// Adds a 300 x 70 entry to its list during its first update, asking for a rebuild or not.
class EntryAdder : public Component {
public:
    bool mark = false;
    // Also the guard that keeps later updates from adding a second entry.
    UIRect* added = nullptr;
    void OnUpdate() override {
        if (added) return;
        // Placed far from where it belongs, so a right position later can come only from the
        // layout group.
        added = Add(*this, "Added", {0.5f, 0.5f}, {0.5f, 0.5f}, {999, 999}, {300, 70});
        if (mark) GetComponent<VerticalLayoutGroup>()->MarkLayoutForRebuild();
    }
};

TEST_F(UILayout, ChildAddedLaterIsPlacedOnRebuild) {
    // The two runs differ only in the first frame: the marked list places its entry within it, the
    // other has to wait for the next one.
    for (bool mark : {false, true}) {
        SCOPED_TRACE(mark ? "marked for rebuild" : "not marked");
        Canvas* canvas = ui_test::MakeCanvas();
        auto* list = Add<VerticalLayoutGroup>(*canvas, "List", {0, 1}, {0, 1}, {0, 0}, {300, 0}, {0, 1});
        list->childForceExpandHeight = false;
        list->spacing = 10;
        list->sceneObject().AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
        Add(*list, "First", {0, 0}, {0, 0}, {0, 0}, {300, 50});
        auto* adder = list->sceneObject().AddComponent<EntryAdder>();
        adder->mark = mark;
        UIRect* listRect = list->GetComponent<UIRect>();

        ui_test::Frame(); // the entry is added after the frame's first layout pass
        ASSERT_NE(adder->added, nullptr);
        EXPECT_EQ(adder->added->IsLaidOut(), mark) << "a marked canvas is laid out again after the updates";
        ui_test::Frame(); // every frame starts with a layout pass anyway
        // Below the first row of 50 and a gap of 10, with its own height of 70: the lower edge is
        // at 1790. The list's height is the sum, 130.
        ExpectRect(adder->added->canvasRect(), 0, 1920 - 50 - 10 - 70, 300, 70);
        EXPECT_NEAR(listRect->canvasRect().height, 130, 1e-3f);

        // An immediate rebuild makes the rectangles current at once.
        UIRect* third = Add(*list, "Third", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 20});
        // No frame is run here. The call has to place the new child and also refit the list around
        // it, from 130 to 130 + 10 + 20 = 160.
        LayoutRebuilder::ForceRebuildLayoutImmediate(*third);
        ExpectRect(third->canvasRect(), 0, 1920 - 130 - 10 - 20, 300, 20);
        EXPECT_NEAR(listRect->canvasRect().height, 160, 1e-3f);
        World::Get().RemoveNow(&canvas->sceneObject());
    }
}

} // namespace

namespace {

// Every node's canvas rectangle and alpha, as the last pass left them.
std::vector<float> Snapshot(const Canvas& canvas) {
    // A flat list of six numbers per node, so two snapshots can be compared exactly. A node that
    // appears, vanishes or changes place in the order shows up too.
    std::vector<float> out;
    for (const UINode& n : canvas.nodes()) {
        const LayoutRect r = n.rect->canvasRect();
        // The preferred width is included because the list decides how wide its rows are: a new
        // text can ask for another width while its rectangle stays as it was.
        out.insert(out.end(), {r.x, r.y, r.width, r.height, n.alpha, n.rect->preferredSize(0)});
    }
    return out;
}

// A list that sizes itself to its rows: a label, an icon, a row with an element switched off, a faded group.
struct SkipScreen {
    Canvas* canvas = nullptr;
    VerticalLayoutGroup* list = nullptr;
    Text* label = nullptr;
    Image* icon = nullptr;
    LayoutElement* off = nullptr;
    CanvasGroup* group = nullptr;
    UIRect* loose = nullptr;

    SkipScreen() {
        // Built so that each kind of change in the table below has something to act on, with
        // pointers kept to the parts that are written later.
        canvas = ui_test::MakeCanvas();
        list = Add<VerticalLayoutGroup>(*canvas, "List", {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
        list->childControlWidth = list->childControlHeight = true;
        list->childForceExpandHeight = false;
        list->sceneObject().AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
        label = Add<Text>(*list, "Label", {0, 0}, {0, 0}, {0, 0}, {0, 0});
        label->text = "Coins ii";
        icon = Add<Image>(*list, "Icon", {0, 0}, {0, 0}, {0, 0}, {0, 0});
        icon->SetSpriteByName("ui/coin");
        off = Add<LayoutElement>(*list, "Row", {0, 0}, {0, 0}, {0, 0}, {0, 0});
        off->preferredHeight = 90;
        // Its height of 90 does not count while it is off, so switching it on must make the list
        // grow.
        off->SetEnabled(false);
        group = Add<CanvasGroup>(*canvas, "Group", {0, 0}, {1, 1}, {0, 0}, {0, 0});
        loose = Add(*group, "Loose", {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {200, 100});
    }
};

TEST_F(UILayout, FramePassSkipsAnUnchangedCanvas) {
    SkipScreen s;
    for (int i = 0; i < 3; ++i) // the fitter's first pass writes the list's size; the next one settles
        ui_test::Frame();
    // Layout passes made so far. Results alone could not tell a skipped pass from one that found
    // the same rectangles, so the count is compared.
    const uint64_t settled = s.canvas->layoutCount();
    const auto before = Snapshot(*s.canvas);
    for (int i = 0; i < 5; ++i)
        ui_test::Frame();
    EXPECT_EQ(s.canvas->layoutCount(), settled) << "nothing changed: no pass";
    EXPECT_EQ(Snapshot(*s.canvas), before);
    s.canvas->UpdateLayout(); // a pass asked for by name always runs, and finds the same
    EXPECT_EQ(s.canvas->layoutCount(), settled + 1);
    EXPECT_EQ(Snapshot(*s.canvas), before);
}

// However a field is written, the next frame's rectangles are those of a full pass.
TEST_F(UILayout, FramePassSeesEveryWrite) {
    struct Case {
        // Changes are made as game code would make them, many by plain assignment that notifies
        // nobody, so the frame has to find them by comparing.
        const char* what;
        std::function<void(SkipScreen&)> change;
    };
    const Case cases[] = {
        {"position field", [](SkipScreen& s) { s.loose->anchoredPosition.x += 5; }},
        {"size through reflection",
         [](SkipScreen& s) {
             // Writes the field from JSON through its type information, as loading does. `owner`
             // receives the object that holds the field, which the read needs.
             void* owner = nullptr;
             const FieldInfo* f = TypeRegistry::Find<UIRect>()->FindField("sizeDelta", s.loose, &owner);
             // Inside a lambda a failed ASSERT leaves only the lambda. The case then goes on
             // unchanged and fails at the snapshot comparison too.
             ASSERT_NE(f, nullptr);
             LoadContext ctx;
             f->read(owner, nlohmann::json::array({260, 40}), ctx);
         }},
        {"pivot",
         [](SkipScreen& s) {
             s.loose->pivot = {0, 1};
         }},
        {"anchors", [](SkipScreen& s) { s.loose->Stretch(); }},
        {"scale",
         [](SkipScreen& s) {
             s.loose->transform().SetLocalScale({2, 0.5f, 1});
         }},
        {"text of the same length", [](SkipScreen& s) { s.label->text = "Coins WW"; }},
        {"font size", [](SkipScreen& s) { s.label->fontSize = 80; }},
        {"sprite", [](SkipScreen& s) { s.icon->SetSpriteByName("ui/star"); }},
        {"element switched on", [](SkipScreen& s) { s.off->SetEnabled(true); }},
        {"group spacing", [](SkipScreen& s) { s.list->spacing = 30; }},
        {"group padding", [](SkipScreen& s) { s.list->padding.top = 44; }},
        {"canvas group alpha", [](SkipScreen& s) { s.group->alpha = 0.25f; }},
        {"object hidden", [](SkipScreen& s) { s.icon->sceneObject().SetActive(false); }},
        {"order of rows", [](SkipScreen& s) { s.icon->transform().SetSiblingIndex(0); }},
        {"screen size", [](SkipScreen&) { Screen::SetSize(1080, 2400); }},
        {"canvas reference size",
         [](SkipScreen& s) {
             s.canvas->referenceResolution = {720, 1280};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new world, so no change carries over. The screen has to be built after
        // this, because its pointers refer to objects of that world.
        Engine::Reset();
        SkipScreen s;
        for (int i = 0; i < 3; ++i)
            ui_test::Frame();
        // Taken once the passes have settled, so a difference afterwards comes from the change and
        // not from a fitter still at work.
        const auto before = Snapshot(*s.canvas);
        c.change(s);
        ui_test::Frame();
        const auto seen = Snapshot(*s.canvas);
        // Without this a change that had no visible effect would pass the next comparison for
        // nothing.
        EXPECT_NE(seen, before) << "the change shows";
        // A pass asked for by name does not skip, which makes it the measure for what the frame's
        // own pass should have found.
        s.canvas->UpdateLayout();
        EXPECT_EQ(seen, Snapshot(*s.canvas)) << "the frame's pass saw all of it";
    }
}

} // namespace
