// The pointer against the interface: hit tests (overlaps, hidden parents, masks, groups, canvases),
// clicks, slider drags and scroll views, all through engine::Input and whole frames, without a GPU.
#include "engine/input/InputScript.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UiTestKit.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "support/EngineTest.h"

using namespace engine;
using ui_test::Add;

namespace ui_input_test {
/// Counts the calls a scene event makes to it.
class Listener : public Component {
public:
    // Raised by the button's scene event; the fixtures compare it with a counter raised from a
    // code listener, so both ways of being told are checked.
    int clicks = 0;
    // Values in the order they arrived, so a test can compare the whole sequence and notice a
    // repeated or lost notification.
    std::vector<float> values;
    void OnClicked() { ++clicks; }
    void OnValue(float v) { values.push_back(v); }
};
} // namespace ui_input_test

// Scene events find their target by text. The component name and these two operation names must
// stay equal to the strings the SetUp methods put into SceneEventCall, or the calls no longer
// match the operations registered here.
ENGINE_REFLECT(ui_input_test::Listener) {
    type.Operation("OnClicked", &ui_input_test::Listener::OnClicked);
    type.Operation("OnValue", &ui_input_test::Listener::OnValue);
}

namespace {
using ui_input_test::Listener;

class UIPointer : public testing_support::EngineTest {
protected:
    // Keeps the order of RaycastAll, top-most first, so comparing the lists checks both which
    // objects are hit and how they are stacked.
    std::vector<std::string> HitNames(Vector2 p) {
        std::vector<std::string> names;
        for (const auto& h : UIInput::RaycastAll(p))
            names.push_back(h.object->name());
        return names;
    }
};

TEST_F(UIPointer, HitTestIsTopMostFirstAndSkipsWhatCannotBeHit) {
    Canvas* canvas = ui_test::MakeCanvas(540, 960); // half the reference: one canvas unit is half a pixel
    auto* back = Add<Image>(*canvas, "Back", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* panel = Add<Image>(*back, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 600});
    // In pixels the panel spans x 120 to 420, the card 270 to 370 and the overlay 320 to 370. The
    // probes at 345, 295 and 170 therefore take away one layer at a time, and (5, 5) is left with
    // the background alone.
    Add<Image>(*panel, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {200, 200});
    auto* overlay = Add<Image>(*canvas, "Overlay", {0.5f, 0.5f}, {0.5f, 0.5f}, {150, 0}, {100, 100});
    auto* ghost = Add<Image>(*canvas, "Ghost", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // It fills the screen and is added last, so it would head each list below if it took part in
    // hit tests.
    ghost->raycastTarget = false;
    Vector2 centre{270, 480};
    EXPECT_EQ(HitNames(centre + Vector2(75, 0)),
              (std::vector<std::string>{"Overlay", "Card", "Panel", "Back"}));
    EXPECT_EQ(HitNames(centre + Vector2(25, 0)), (std::vector<std::string>{"Card", "Panel", "Back"}));
    EXPECT_EQ(HitNames(centre + Vector2(-100, 0)), (std::vector<std::string>{"Panel", "Back"}));
    EXPECT_EQ(HitNames({5, 5}), (std::vector<std::string>{"Back"}));
    EXPECT_TRUE(HitNames({-5, 5}).empty()) << "off the screen";

    // A hidden parent hides its children from the pointer at once.
    panel->sceneObject().SetActive(false);
    // No frame is run between the change and this test, nor anywhere else in this function: the
    // hit test itself has to notice what changed.
    EXPECT_EQ(HitNames(centre + Vector2(75, 0)), (std::vector<std::string>{"Overlay", "Back"}));
    panel->sceneObject().SetActive(true);
    // A group that lets the pointer through, and a disabled graphic.
    panel->sceneObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    overlay->SetEnabled(false);
    EXPECT_EQ(HitNames(centre + Vector2(75, 0)), (std::vector<std::string>{"Back"}));

    // A second canvas drawn later (higher sort order) is on top of the first.
    auto* top = SceneObject::Create("Top")->AddComponent<Canvas>();
    top->sortOrder = 5;
    Add<Image>(*top, "Popup", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // Now 10 against 5, so the first canvas is above the popup although the popup's canvas was
    // created later.
    canvas->sortOrder = 10;
    EXPECT_EQ(HitNames({5, 5}), (std::vector<std::string>{"Back", "Popup"}));
    // The drawing order follows a new sort order, or a canvas switched off, at once.
    canvas->sortOrder = 0;
    EXPECT_EQ(HitNames({5, 5}), (std::vector<std::string>{"Popup", "Back"}));
    top->SetEnabled(false);
    EXPECT_EQ(HitNames({5, 5}), (std::vector<std::string>{"Back"}));
    top->SetEnabled(true);
    EXPECT_EQ(HitNames({5, 5}), (std::vector<std::string>{"Popup", "Back"}));
}

TEST_F(UIPointer, MaskClipsHitsToTheViewport) {
    Canvas* canvas = ui_test::MakeCanvas();
    auto* view = Add<Image>(*canvas, "View", {0, 0}, {0, 0}, {0, 0}, {400, 400}, {0, 0});
    view->sceneObject().AddComponent<RectMask>();
    // Twice as high as the masked view. The probe at y = 600 is inside this image but above the
    // view's upper edge at 400, so just the mask can reject it.
    Add<Image>(*view, "Tall", {0, 0}, {0, 0}, {0, 0}, {400, 800}, {0, 0});
    EXPECT_EQ(HitNames({100, 300}), (std::vector<std::string>{"Tall", "View"}));
    EXPECT_TRUE(HitNames({100, 600}).empty()) << "the part outside the viewport is clipped away";
}

// A 400 x 160 button in the middle of a 1080 x 1920 canvas, covering x 340 to 740 and y 880 to
// 1040. A click is counted twice, once through the scene event and once through a code listener.
class UIButtons : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        canvas = ui_test::MakeCanvas();
        button = Add<Button>(*canvas, "Play", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 160});
        // Stretched over the button, so the pointer finds a graphic anywhere inside its rectangle.
        Add<Image>(*button, "Face", {0, 0}, {1, 1}, {0, 0}, {0, 0});
        listener = SceneObject::Create("Listener")->AddComponent<Listener>();
        // This is the route a scene file takes: a target object plus component and operation
        // names, resolved through the reflection above.
        SceneEventCall call;
        call.target = Ref<SceneObject>(&listener->sceneObject());
        call.component = "ui_input_test::Listener";
        call.operation = "OnClicked";
        button->onClick.calls.push_back(call);
        button->clicked.AddListener(this, [this] { ++codeClicks; });
        // Runs a frame so that the rectangles are laid out before a test presses anything.
        ui_test::Frame();
    }
    Canvas* canvas = nullptr;
    Button* button = nullptr;
    Listener* listener = nullptr;
    int codeClicks = 0;
};

TEST_F(UIButtons, ScriptedPressAndReleaseClicks) {
    // Through a headless input script, as the game's scripted runs drive it.
    auto parsed = InputScript::Parse(nlohmann::json::parse(R"({"events": [
        {"frame": 3, "pointer": "down", "x": 560, "y": 980},
        {"frame": 5, "pointer": "move", "x": 600, "y": 950},
        {"frame": 6, "pointer": "up", "x": 600, "y": 950}]})"),
                                     "taps");
    ASSERT_TRUE(parsed) << parsed.GetError().message;
    const InputScript& script = *parsed;
    // Events go by Time::frameCount(), not by i, as SetUp has already run a frame. Eight passes
    // are enough to get beyond the release in frame 6.
    for (int i = 0; i < 8; ++i) {
        Input::BeginFrame();
        // The events have to be applied after the input frame is opened and before the engine
        // frame that is to react to them.
        script.Apply(Time::frameCount());
        Engine::Frame(1.0 / 60.0);
        // Between the press in frame 3 and the release in frame 6. The pointer has moved by now
        // but is still on the button, so it stays pressed.
        if (Time::frameCount() == 5) {
            EXPECT_TRUE(button->IsPressed());
            EXPECT_TRUE(Input::IsPointerOverInterface());
            EXPECT_EQ(listener->clicks, 0) << "no click before the release";
        }
    }
    EXPECT_EQ(listener->clicks, 1);
    EXPECT_EQ(codeClicks, 1);
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(UIButtons, ReleaseElsewhereOrDisabledDoesNotClick) {
    ui_test::Press(540, 960);
    // Well outside the button, whose upper right corner is at (740, 1040).
    ui_test::Move(900, 1700);
    EXPECT_TRUE(Input::IsPointerOverInterface()) << "a press that began on the interface keeps it";
    ui_test::Release(900, 1700);
    EXPECT_EQ(listener->clicks, 0);
    EXPECT_FALSE(Input::IsPointerOverInterface());

    // Three ways to lose a click follow: released elsewhere above, the button itself switched off
    // here, and a group above it switched off next.
    button->interactable = false;
    ui_test::Press(540, 960);
    ui_test::Release(540, 960);
    EXPECT_EQ(listener->clicks, 0);
    EXPECT_EQ(button->currentState(), SelectionState::Disabled);

    button->interactable = true;
    canvas->sceneObject().AddComponent<CanvasGroup>()->interactable = false;
    ui_test::Press(540, 960);
    ui_test::Release(540, 960);
    // Still zero after all three attempts, so the single click at the end can come only from the
    // last press.
    EXPECT_EQ(codeClicks, 0);

    canvas->GetComponent<CanvasGroup>()->interactable = true;
    ui_test::Press(540, 960);
    ui_test::Release(540, 960);
    EXPECT_EQ(codeClicks, 1);
}

// The groups above are looked up once and again after any change on the way up: moves, additions, removals.
TEST_F(UIButtons, GroupsAboveDecideAfterEveryChangeOnTheWay) {
    // Locked, but still a sibling of the button, so it has no say until the button is moved under
    // it.
    auto* panel = Add<CanvasGroup>(*canvas, "Panel", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    panel->interactable = false;
    // Runs a frame before asking, so each answer is the one in force after the change has been
    // through a whole frame.
    auto interactable = [&] {
        ui_test::Frame();
        return button->IsInteractable();
    };
    EXPECT_TRUE(interactable());
    button->transform().SetParent(&panel->transform(), false);
    EXPECT_FALSE(interactable()) << "moved under a locked group";
    auto* own = button->sceneObject().AddComponent<CanvasGroup>();
    own->ignoreParentGroups = true;
    EXPECT_TRUE(interactable()) << "a group of its own that ignores those above";
    // With its own group skipped, the search goes on upwards and the locked panel decides again.
    own->SetEnabled(false);
    EXPECT_FALSE(interactable()) << "a disabled group is skipped";
    World::Get().DestroyImmediate(own);
    panel->interactable = true;
    EXPECT_TRUE(interactable());
    // Removes the group component and leaves the Panel object in place. The button stays below it,
    // and so still below the canvas, whose new group must now be found past an object that no
    // longer has one.
    World::Get().DestroyImmediate(panel);
    canvas->sceneObject().AddComponent<CanvasGroup>()->interactable = false;
    EXPECT_FALSE(interactable()) << "a group added to the canvas, whose child the button still is";
}

TEST_F(UIButtons, PressTintsTheButton) {
    auto* face = button->GetComponentInChildren<Image>();
    button->targetGraphic = Ref<Graphic>(face);
    // With no fade the colour is reached at once; otherwise the checks would read a tint somewhere
    // between two colours.
    button->fadeDuration = 0;
    ui_test::Press(540, 960);
    ui_test::Frame();
    EXPECT_TRUE(face->tint() == button->pressedColor);
    ui_test::Release(540, 960);
    // Takes the pointer off the button, so the state to expect is the normal one and not one that
    // depends on where the pointer rests.
    ui_test::Move(10, 10);
    EXPECT_TRUE(face->tint() == button->normalColor);
}

// A slider from 0 to 10 over 800 canvas units, so one step of value is 80 units. Its changes are
// recorded both by a scene event and by a code listener.
class UISliders : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Canvas* canvas = ui_test::MakeCanvas();
        // A 800-unit track from x = 140 to 940 at y = 960, the usual fill area and handle area inside.
        slider = Add<Slider>(*canvas, "Volume", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 60});
        Add<Image>(*slider, "Track", {0, 0}, {1, 1}, {0, 0}, {0, 0});
        UIRect* fillArea = Add(*slider, "Fill Area", {0, 0}, {1, 1}, {0, 0}, {0, 0});
        // Anchored to the left edge with no width of its own: the slider has to move the anchors
        // for the fill to show.
        fill = Add<Image>(*fillArea, "Fill", {0, 0}, {0, 1}, {0, 0}, {0, 0})->GetComponent<UIRect>();
        UIRect* handleArea = Add(*slider, "Handle Area", {0, 0}, {1, 1}, {0, 0}, {0, 0});
        // Keeps a width of 60 and is centred on the value's place, so at value 0 it reaches from x
        // = 110 to 170.
        handle = Add<Image>(*handleArea, "Handle", {0, 0}, {0, 1}, {0, 0}, {60, 0})->GetComponent<UIRect>();
        slider->fillRect = Ref<UIRect>(fill);
        slider->handleRect = Ref<UIRect>(handle);
        slider->maxValue = 10;
        listener = SceneObject::Create("Listener")->AddComponent<Listener>();
        SceneEventCall call;
        call.target = Ref<SceneObject>(&listener->sceneObject());
        call.component = "ui_input_test::Listener";
        call.operation = "OnValue";
        slider->onValueChanged.calls.push_back(call);
        slider->valueChanged.AddListener(this, [this](float v) { codeValues.push_back(v); });
        ui_test::Frame();
    }
    Slider* slider = nullptr;
    UIRect* fill = nullptr;
    UIRect* handle = nullptr;
    Listener* listener = nullptr;
    std::vector<float> codeValues;
};

TEST_F(UISliders, PressAndDragSetTheValue) {
    // 200 / 800 of the range 0 to 10 is 2.5. The point is clear of the handle, so the value jumps
    // to the pointer.
    ui_test::Press(140 + 200, 960); // a quarter along the track
    EXPECT_NEAR(slider->value, 2.5f, 1e-3f);
    ui_test::Move(140 + 600, 975);
    EXPECT_NEAR(slider->value, 7.5f, 1e-3f);
    // The pointer has left the slider, yet the drag goes on because the press began there.
    ui_test::Move(2000, 975); // past the end: clamped
    EXPECT_NEAR(slider->value, 10.0f, 1e-3f);
    ui_test::Release(2000, 975);
    // One entry for each change. The release adds none, as the value was already 10.
    EXPECT_EQ(codeValues, (std::vector<float>{2.5f, 7.5f, 10.0f}));
    EXPECT_EQ(listener->values, codeValues) << "the scene's calls get the value too";

    // The fill and the handle follow the value.
    slider->SetValue(4);
    ui_test::Frame();
    // At 4 of 10 the fill is 0.4 x 800 = 320 wide, and the handle's centre lies at its right end.
    EXPECT_NEAR(fill->canvasRect().width, 320, 1e-2f);
    EXPECT_NEAR(handle->canvasRect().center().x, 140 + 320, 1e-2f);
}

TEST_F(UISliders, WholeNumbersHandleOffsetAndNotifications) {
    slider->wholeNumbers = true;
    ui_test::Press(140 + 330, 960);
    EXPECT_EQ(slider->value, 4.0f); // 4.125 rounds down
    ui_test::Release(140 + 330, 960);
    // The handle's rectangle is read next, so a layout has to bring it to the new value first.
    ui_test::Frame();
    // Grabbing the handle off its centre does not make it jump.
    float centre = handle->screenRect().center().x;
    // The handle's centre is at 140 + 320 = 460 and its width is 60, so 20 units to the side is
    // still on it, inside 430 to 490.
    ui_test::Press(centre + 20, 960);
    EXPECT_EQ(slider->value, 4.0f);
    ui_test::Move(centre + 20 + 80, 960); // one step (80 units) to the right
    EXPECT_EQ(slider->value, 5.0f);
    ui_test::Release(centre + 100, 960);

    size_t before = codeValues.size();
    slider->SetValue(5); // no change: no notification
    // Leaves the value at 2 without a notification, so that lowering the maximum to 1 really has
    // to clamp it. That clamp is the one call counted below.
    slider->SetValueWithoutNotify(2);
    slider->SetMaxValue(1); // the value is clamped and that is a change
    EXPECT_EQ(codeValues.size(), before + 1);
    EXPECT_EQ(slider->value, 1.0f);
}

// A vertical scroll view whose content sizes itself: rows feed the layout group, its preferred
// height feeds the fitter, and the result of 30 x 100 = 3000 units is what the view scrolls.
class UIScroll : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Canvas* canvas = ui_test::MakeCanvas();
        // A 600-unit high viewport (y 660..1260) onto 30 rows of 100 units.
        scroll = Add<ScrollView>(*canvas, "Scroll", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 600});
        // Gives the viewport a graphic, so the pointer can meet it as well as the rows.
        scroll->sceneObject().AddComponent<Image>();
        scroll->horizontal = false;
        // Anchor and pivot are both at the top, so an anchored y of 0 shows the first row, and the
        // value grows as the content moves up. The range is 0 to 3000 - 600 = 2400.
        content = Add(*scroll, "Content", {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
        auto* list = content->sceneObject().AddComponent<VerticalLayoutGroup>();
        // Rows keep the 100 units they are given and do not share out any spare height.
        list->childForceExpandHeight = false;
        content->sceneObject().AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
        for (int i = 0; i < 30; ++i) {
            auto* row = Add<Button>(*content, "Row" + std::to_string(i), {0, 0}, {0, 0}, {0, 0}, {800, 100});
            row->sceneObject().AddComponent<Image>();
            // One counter for all rows: the tests ask whether some row was clicked, not which one.
            row->clicked.AddListener(this, [this] { ++rowClicks; });
        }
        scroll->content = Ref<UIRect>(content);
        ui_test::Frame();
    }
    ScrollView* scroll = nullptr;
    UIRect* content = nullptr;
    int rowClicks = 0;
};

TEST_F(UIScroll, DragScrollsWithoutClickingAndGlidesOn) {
    EXPECT_NEAR(content->canvasRect().height, 3000, 1e-2f);
    // SetUp adds no mask, so finding one here means the scroll view has supplied it.
    EXPECT_TRUE(scroll->GetComponent<RectMask>()) << "the viewport clips its content";
    // Lands on a row, so the same press could become a click; moving is what turns it into a drag.
    ui_test::Press(540, 700);
    for (int i = 1; i <= 10; ++i)
        ui_test::Move(540, 700 + i * 30.0f);
    EXPECT_TRUE(scroll->IsDragging());
    // Ten moves of 30 units; the content follows the pointer by the full 300, including the first
    // move.
    EXPECT_NEAR(content->anchoredPosition.y, 300, 1e-2f);
    ui_test::Release(540, 1000);
    EXPECT_EQ(rowClicks, 0) << "a drag is not a click";
    // 30 units a frame at 60 frames a second is 1800 units a second, so the bound of 500 leaves
    // plenty of room for smoothing.
    float speed = scroll->velocity().y;
    EXPECT_GT(speed, 500) << "the finger moved 30 units a frame";
    float released = content->anchoredPosition.y;
    for (int i = 0; i < 60; ++i)
        ui_test::Frame();
    EXPECT_GT(content->anchoredPosition.y, released + 100) << "it glides on";
    EXPECT_NEAR(scroll->velocity().y, speed * 0.135f, speed * 0.01f)
        << "keeping 13.5% of its speed after a second";
    // Decay alone would only come near zero, so the exact 0 below needs a cut-off. The end of the
    // content plays no part: even from 1800 units a second the glide covers about 900, from 300 to
    // 1200 of 2400.
    for (int i = 0; i < 300; ++i)
        ui_test::Frame();
    EXPECT_EQ(scroll->velocity().y, 0);

    // A tap (no drag) still clicks a row.
    ui_test::Press(540, 1200);
    ui_test::Release(540, 1200);
    EXPECT_EQ(rowClicks, 1);
}

TEST_F(UIScroll, ElasticEndSpringsBackAndRowsOutsideAreNotHit) {
    ui_test::Press(540, 1000);
    for (int i = 1; i <= 5; ++i)
        ui_test::Move(540, 1000 - i * 40.0f); // pull the top end down
    // The pointer went down 200 units. Content that followed it fully would be at -200, and
    // content that did not give at all at 0.
    float pulled = content->anchoredPosition.y;
    EXPECT_LT(pulled, -20);
    EXPECT_GT(pulled, -200) << "pulling past the end is resisted";
    ui_test::Release(540, 800);
    // Two seconds for the spring to bring the content back.
    for (int i = 0; i < 120; ++i)
        ui_test::Frame();
    EXPECT_NEAR(content->anchoredPosition.y, 0, 1.0f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3f) << "showing the top end";

    // Row 8 lies below the viewport: the pointer there finds nothing.
    auto hits = UIInput::RaycastAll({540, 1260 - 850});
    EXPECT_TRUE(hits.empty());
    // The normalized position runs the other way from the anchored one: 1 is the top, at y = 0,
    // and 0 the bottom, at y = 2400.
    scroll->SetVerticalNormalizedPosition(0); // the bottom end
    ui_test::Frame();
    EXPECT_NEAR(content->anchoredPosition.y, 2400, 1e-2f);

    // Clamped content stops dead at its ends.
    scroll->movementType = ScrollMovementType::Clamped;
    ui_test::Press(540, 800);
    for (int i = 1; i <= 5; ++i)
        ui_test::Move(540, 800 + i * 40.0f); // push past the bottom end
    // Following the pointer would have given 2400 + 200, so an unchanged value shows that the
    // limit holds during the drag and not only after the release.
    EXPECT_NEAR(content->anchoredPosition.y, 2400, 1e-2f);
    ui_test::Release(540, 1000);
}

} // namespace
