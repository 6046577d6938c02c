// The interface from scene files: the UI demo loads and runs headless, its buttons work from scripted
// input, and panels shown or hidden are reported to the trace.
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UiTestKit.h"
#include "support/EngineTest.h"

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// Drives interface widgets with simulated pointer presses and whole frames, then compares the
// result with widget state, the trace and the log. The fixture finds objects by path under "UI
// Canvas", turns "panel" trace entries into short strings, and taps a widget at the middle of its
// screen rectangle. A test changes something, runs a frame, then reads the entries. These pile up
// over the whole test, so each expected list repeats the earlier ones. The last test loads a scene
// with bad data and reads the log instead.
class UIScenes : public testing_support::EngineTest {
protected:
    // The path starts below the canvas, so it leaves out "UI Canvas" itself. A missing canvas and
    // a path that leads nowhere both give null, and a caller that dereferences the result at once
    // relies on the scene keeping these names.
    SceneObject* Find(const std::string& path) {
        SceneObject* root = World::Get().Find("UI Canvas");
        if (!root) return nullptr;
        Transform* t = root->transform().Find(path);
        return t ? &t->sceneObject() : nullptr;
    }
    // Keeps the trace's order and joins tag and state, so an entry with tag "WinPanel" and shown
    // false becomes "WinPanel hidden".
    std::vector<std::string> Panels() {
        std::vector<std::string> out;
        for (const auto& e : rec.TraceOf("panel"))
            out.push_back(e["tag"].get<std::string>() + (e["shown"].get<bool>() ? " shown" : " hidden"));
        return out;
    }
    void Tap(SceneObject* o) {
        // A failed assertion here leaves only Tap, not the calling test, which carries on without
        // the press.
        ASSERT_NE(o, nullptr);
        Vector2 c = o->GetComponent<UIRect>()->screenRect().center();
        // Press and Release each run a whole frame, so a tap takes two frames and the button sees
        // down and up separately.
        ui_test::Press(c.x, c.y);
        ui_test::Release(c.x, c.y);
    }
};

TEST_F(UIScenes, DemoMenuRunsHeadless) {
    Screen::SetSize(1080, 1920);
    ASSERT_TRUE(SceneManager::LoadFirstScene("UI Demo"));
    EXPECT_EQ(rec.CountLogs(LogLevel::Error), 0);
    ui_test::Frame();
    EXPECT_EQ(Panels(), (std::vector<std::string>{"MainMenuPanel shown"}));

    SceneObject* content = Find("Main Menu/Leaderboard/Scroll/Content");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->transform().childCount(), 30);
    // The bound is 30 * 84 = 2520, and the comparison is strict, so a content rectangle of exactly
    // 2520 fails.
    EXPECT_GT(content->GetComponent<UIRect>()->canvasRect().height, 30 * 84)
        << "the list grew to hold its rows";
    auto* you = Find("Main Menu/Leaderboard/Scroll/Content/Row 12/Name")->GetComponent<Text>();
    EXPECT_EQ(you->text, "<b>You</b>");
    EXPECT_TRUE(Find("Main Menu/Level Card/Current Flag")->GetComponent<Image>()->sprite->flag());

    // The slider drives the ring meter through its scene-wired event.
    auto* slider = Find("Main Menu/Music/Music Slider")->GetComponent<Slider>();
    auto* meter = Find("Main Menu/Music/Meter")->GetComponent<Image>();
    LayoutRect track = slider->GetComponent<UIRect>()->screenRect();
    // The usable track is inset by 32 at both ends. On a track 464 wide, a quarter is 32 + 400 *
    // 0.25 = 132 from the left edge. The release uses the same point, so it does not drag the
    // handle elsewhere.
    ui_test::Press(track.x + 32 + (track.width - 64) * 0.25f, track.center().y);
    ui_test::Release(track.x + 32 + (track.width - 64) * 0.25f, track.center().y);
    EXPECT_NEAR(slider->value, 0.25f, 0.01f);
    // Compared with the slider's actual value rather than 0.25: the press may land up to 0.01 off,
    // but the meter must follow it almost exactly.
    EXPECT_NEAR(meter->fillAmount, slider->value, 1e-5f);

    // PLAY swaps the menu for the gameplay panel, MENU swaps back.
    Tap(Find("Main Menu/Play Button"));
    ui_test::Frame();
    // The status text can still be looked up and read although its menu has just been hidden.
    EXPECT_EQ(Find("Main Menu/Status")->GetComponent<Text>()->text, "Kick-off!");
    EXPECT_EQ(Panels(), (std::vector<std::string>{"MainMenuPanel shown", "MainMenuPanel hidden",
                                                  "GameplayPanel shown"}));
    Tap(Find("Gameplay/Menu Button"));
    ui_test::Frame();
    // Reported in tree order within a frame.
    EXPECT_EQ(Panels(),
              (std::vector<std::string>{"MainMenuPanel shown", "MainMenuPanel hidden", "GameplayPanel shown",
                                        "MainMenuPanel shown", "GameplayPanel hidden"}));
    // Entry 2 is "GameplayPanel shown": the trace carries the object's own name beside its tag.
    EXPECT_EQ(rec.TraceOf("panel")[2]["name"], "Gameplay");
    EXPECT_EQ(rec.CountLogs(LogLevel::Error), 0);
}

TEST_F(UIScenes, PanelsRemovedWhileShownReportHidden) {
    ui_test::MakeCanvas();
    Canvas* canvas = FindObjectOfType<Canvas>();
    // Anchors from 0 to 1 with zero size stretch the panel over its whole parent.
    UIRect* win = ui_test::Add(*canvas, "Win", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    win->sceneObject().SetTag("WinPanel");
    UIRect* lose = ui_test::Add(*canvas, "Lose", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    lose->sceneObject().SetTag("LosePanel");
    lose->sceneObject().SetActive(false);
    UIRect* other = ui_test::Add(*canvas, "Other", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // This object is active from the start, yet must not appear in any of the lists below.
    other->sceneObject().SetTag("Untagged");
    ui_test::Frame();
    EXPECT_EQ(Panels(), (std::vector<std::string>{"WinPanel shown"}))
        << "a panel first seen hidden is not reported";
    // Win's own active flag stays true, so the expected "WinPanel hidden" comes from its parent
    // being off.
    canvas->sceneObject().SetActive(false); // the whole canvas
    ui_test::Frame();
    canvas->sceneObject().SetActive(true);
    // Both changes fall in one frame, so Win and Lose are reported together, Win first as the
    // earlier child.
    lose->sceneObject().SetActive(true);
    ui_test::Frame();
    Destroy(&win->sceneObject());
    ui_test::Frame();
    // One frame more than the removal needs: a second "WinPanel hidden" would show up as an extra
    // entry.
    ui_test::Frame();
    EXPECT_EQ(Panels(), (std::vector<std::string>{"WinPanel shown", "WinPanel hidden", "WinPanel shown",
                                                  "LosePanel shown", "WinPanel hidden"}));
}

// Panels are looked at again only after a change to the hierarchy: each kind must be noticed alone.
TEST_F(UIScenes, PanelsFollowRetagsMovesAndNewObjectsWithNothingElseChanging) {
    ui_test::MakeCanvas();
    Canvas* canvas = FindObjectOfType<Canvas>();
    UIRect* win = ui_test::Add(*canvas, "Win", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    ui_test::Frame();
    // Quiet frames come first, so that each later entry can be due only to the single change made
    // just before its frame.
    ui_test::Frame();
    EXPECT_TRUE(Panels().empty());
    win->sceneObject().SetTag("WinPanel");
    ui_test::Frame();
    // The object stays active; losing the tag alone must count as hidden.
    win->sceneObject().SetTag("Untagged");
    ui_test::Frame();
    win->sceneObject().SetTag("WinPanel");
    ui_test::Frame();
    auto* outside = SceneObject::Create("Outside");
    // Win keeps its tag and is still active under the new parent, but it has left the canvas,
    // which must read as hidden.
    win->transform().SetParent(&outside->transform());
    ui_test::Frame();
    win->transform().SetParent(&canvas->transform());
    ui_test::Frame();
    UIRect* lose = ui_test::Add(*canvas, "Lose", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    lose->sceneObject().SetTag("LosePanel");
    ui_test::Frame();
    ui_test::Frame();
    EXPECT_EQ(Panels(), (std::vector<std::string>{"WinPanel shown", "WinPanel hidden", "WinPanel shown",
                                                  "WinPanel hidden", "WinPanel shown", "LosePanel shown"}));
}

// Two children are wrong in different ways, and both messages are expected from one load, so
// loading must not stop at the first error.
TEST_F(UIScenes, BadWidgetDataIsRefusedWithItsPlace) {
    std::string dir = TempDir();
    std::filesystem::create_directories(dir + "/scenes");
    std::ofstream(dir + "/scenes/index.json") << R"({ "scenes": ["Broken"] })";
    std::ofstream(dir + "/scenes/Broken.scene.json") << R"({ "objects": [
        { "id": 1, "name": "Canvas", "components": [ { "type": "engine::Canvas" } ], "children": [
          { "id": 2, "name": "Icon", "components": [ { "type": "engine::Image", "sprite": "ui/coins" } ] },
          { "id": 3, "name": "Label", "components": [ { "type": "engine::Text", "alignment": "Centre" } ] } ] } ] })";
    Paths::SetAssetRoot(dir);
    // The index must be read again after the asset root moves, or "Broken" would be looked up in
    // the old list.
    SceneManager::ReloadBuildIndex();
    EXPECT_FALSE(SceneManager::LoadFirstScene("Broken"));
    EXPECT_TRUE(rec.Logged("Canvas/Icon")) << "the object path is named";
    EXPECT_TRUE(rec.Logged("no sprite named \"ui/coins\""));
    EXPECT_TRUE(rec.Logged("\"Centre\" is not a value of engine::TextAnchor"));
    // The canvas object has no fault of its own, yet it must not remain: a scene loads whole or
    // not at all.
    EXPECT_EQ(World::Get().Find("Canvas"), nullptr) << "nothing is built";
}

} // namespace
