// The developer level picker: one button per level the list can name, a pick plays that level through
// the league, and the label names the level scene being played.
#include "tests/game/match/LeagueTest.h"

#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "game/match/CustomLevelLoader.h"
#include "game/match/DebugHelperUI.h"
#include "game/match/DebuglevelItem.h"

using namespace engine;
using namespace Vantoro;
using LeagueTesting::LeagueTest;

namespace {

class LevelPicker : public LeagueTest {
public:
    /// The picker panel with its list, started: it fills the list and hides itself.
    SceneObject* MakePicker() {
        Write("ui/Button.template.json", R"({"object": {"name": "Button", "components": [
            {"type": "engine::UIRect"}, {"type": "engine::Image"}, {"type": "engine::Button"},
            {"type": "Vantoro::DebuglevelItem"}],
            "children": [{"name": "Label", "components": [{"type": "engine::UIRect"}, {"type": "engine::Text"}]}]}})");
        auto* panel = SceneObject::Create("Picker");
        panel->SetActive(false);
        auto* list = SceneObject::Create("List");
        list->transform().SetParent(&panel->transform(), false);
        auto* loader = panel->AddComponent<CustomLevelLoader>();
        loader->parent = &list->transform();
        loader->levelButtonTemplate = Assets::Load<Template>("ui/Button.template.json");
        panel->SetActive(true);
        RunFrames(1);
        return panel;
    }
    static std::vector<Transform*> Buttons(SceneObject* panel) {
        return panel->transform().Find("List")->children();
    }
};

TEST_F(LevelPicker, ListsEveryLevelTheListCanNameAndHidesItself) {
    struct Case {
        const char* what;
        const char* levelList; // null: no level list at all
        int buttons;
    };
    const Case cases[] = {
        {"generated names", R"({"type": "Vantoro::GameLevelListSettings", "levelCount": 5})", 5},
        // Index 0 of explicit names is no level, so the count runs one past the last level.
        {"explicit names",
         R"({"type": "Vantoro::GameLevelListSettings", "useIrregularName": true,
             "levelNames": ["", "Meadow", "Harbour", "Quarry"]})",
         3},
        {"no level list", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshRun();
        if (c.levelList)
            WriteLevelList(c.levelList);
        else
            std::filesystem::remove(root + "/resources/GameLevelListSettings.asset.json");
        SceneObject* panel = MakePicker();
        EXPECT_FALSE(panel->IsActiveSelf());
        const auto buttons = Buttons(panel);
        ASSERT_EQ(static_cast<int>(buttons.size()), c.buttons);
        for (int i = 1; i <= c.buttons; ++i) {
            SceneObject& button = buttons[static_cast<size_t>(i - 1)]->sceneObject();
            EXPECT_EQ(button.GetComponent<DebuglevelItem>()->levelNumber, i);
            EXPECT_EQ(button.GetComponentInChildren<Text>(true)->text, fmt::format("Level {}", i));
            EXPECT_EQ(button.GetComponent<Button>()->onClick.calls.size(), 1u);
        }
    }
}

TEST_F(LevelPicker, APickPlaysThatLevelAndTheLabelNamesItsScene) {
    StartScene();
    ASSERT_EQ(Asked(), 1);
    SceneObject* panel = MakePicker();
    panel->SetActive(true); // the opening button
    Buttons(panel)[22]->sceneObject().GetComponent<Button>()->Click();
    EXPECT_EQ(LeagueSystem::customLevelPendingLoad, 23);
    RunFrames(1); // the start scene reloads
    EXPECT_EQ(Asked(), 23);
    EXPECT_EQ(Loader()->LevelSceneName(), "Level 023");

    auto* label = SceneObject::Create("Level Name");
    label->SetActive(false);
    auto* helper = label->AddComponent<DebugHelperUI>();
    helper->levelNameText = label->AddComponent<Text>();
    label->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(helper->levelNameText->text, "Level 023");
}

} // namespace
