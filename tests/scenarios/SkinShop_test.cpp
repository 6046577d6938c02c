// The shop as a user meets it, with the real program: from the start scene open the shop, buy a kit and
// a ball with saved coins, go back and win level 1 in them.
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UIRect.h"
#include "game/economy/ScoreSystem.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/SaveSystem.h"
#include "game/match/GenericPopup.h"
#include "game/match/LeagueSystem.h"
#include "game/skins/CharacterShowCaser.h"
#include "game/skins/SkinSaveData.h"
#include "support/EngineTest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

/// Taps on the shop of "First Scene" at the 1080 x 1920 headless screen (y from the bottom).
nlohmann::json ShopThenRun(const std::string& botScript, int shift) {
    // A purchase takes three taps in order: the item, Yes, then OK, which appears where Yes was.
    // The gaps of 30 frames or more leave time for each box to open or close; a tap that comes too
    // early would throw off all those after it.
    struct Tap {
        int frame;
        double x, y;
    } taps[] = {
        {100, 935, 1290}, // SHOP
        {140, 688, 806},  // the third kit: Zebra Stripes, 150 coins
        {170, 730, 765},  // Yes
        {200, 730, 765},  // OK
        {230, 688, 386},  // the third ball: Star Ball, 120 coins
        {260, 730, 765},  // Yes
        {290, 730, 765},  // OK
        {320, 540, 110},  // BACK
    };
    nlohmann::json events = nlohmann::json::array();
    for (const Tap& t : taps) {
        // Press and release are two frames apart, so the tap at frame 100 is down at 100 and up at
        // 102.
        events.push_back({{"frame", t.frame}, {"pointer", "down"}, {"x", t.x}, {"y", t.y}});
        events.push_back({{"frame", t.frame + 2}, {"pointer", "up"}, {"x", t.x}, {"y", t.y}});
    }
    std::ifstream in(botScript);
    nlohmann::json bot = nlohmann::json::parse(in);
    // Each event is copied, then moved later by the shift: with 400, an event at frame 10 plays at
    // 410. The shift has to exceed 322, the frame of the last release in the shop, or the bot's
    // touches would mix with the purchases.
    for (auto e : bot["events"]) {
        e["frame"] = e["frame"].get<int>() + shift;
        events.push_back(e);
    }
    // Only the events are carried over; other keys of the bot's script are dropped.
    return {{"events", events}};
}

class SkinShop : public testing_support::EngineTest {};

// Three steps share one data folder: the save tool puts coins in it, the game plays the combined
// script and writes a trace, and then this process reads the trace and the saved record.
TEST_F(SkinShop, ABoughtKitAndBallAreSavedAndWornThroughAWonRun) {
    const std::string dataDir = TempDir();
    const std::string tools = VANTORO_BINARY_DIR;
    // The call waits for the tool to finish, so the coins are stored before the game starts.
    ASSERT_EQ(
        std::system(
            (tools + "/vantoro-save --data-dir '" + dataDir + "' set GameEconomy 500 >/dev/null").c_str()),
        0);
    const std::string script = TempDir() + "/shop.json";
    // The unnamed stream is closed at the end of this statement, which puts the whole script on
    // disk before the game opens it.
    std::ofstream(script) << ShopThenRun(FixturePath("scenarios/level1-bot.json"), 400).dump();
    const std::string trace = TempDir() + "/run.jsonl";
    // The fixed seed keeps the run repeatable, which the bot's timed touches depend on. The
    // program's output is thrown away, as the trace holds all that is checked.
    const std::string command = tools + "/vantoro --headless --seed 0 --data-dir '" + dataDir +
                                "' --input '" + script + "' --seconds 40 --trace '" + trace +
                                "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);

    std::vector<nlohmann::json> events;
    // The trace holds one JSON value per line; a line that does not parse throws and fails the
    // test.
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);)
        events.push_back(nlohmann::json::parse(line));
    std::vector<std::pair<int, int>> coins;
    std::vector<std::pair<std::string, int>> looks;
    int recordSaves = 0, errors = 0;
    bool goal = false;
    for (const auto& e : events) {
        // Reading with a default lets lines without these keys pass by. The type is tested first,
        // so from, to, skinType and id are read only on lines of the matching kind.
        const std::string type = e.value("type", "");
        if (type == "wallet" && e.value("currency", "") == "Coin") coins.push_back({e["from"], e["to"]});
        if (type == "skin" && e.value("object", "") == "Footballer 1")
            looks.push_back({e["skinType"], e["id"]});
        if (type == "skin" && e.value("skinType", "") == "Ball") looks.push_back({"Ball", e["id"]});
        // The first tap falls on frame 100, so records saved while the game starts up are left
        // out.
        if (type == "save" && e.value("file", "") == "SData" && e["frame"].get<int>() > 100) ++recordSaves;
        if (type == "log" && e.value("level", "") == "error") ++errors;
        goal = goal || e.value("message", "").find("Player Goaled") != std::string::npos;
    }
    EXPECT_EQ(errors, 0);
    ASSERT_TRUE(goal) << "the run after the purchases scores";
    // Each purchase pays once: 500 - 150 - 120.
    ASSERT_GE(coins.size(), 4u);
    // The first two coin entries come before the purchases and are not checked; the size check
    // above keeps these indexes in range.
    EXPECT_EQ(coins[2], std::make_pair(500, 350));
    EXPECT_EQ(coins[3], std::make_pair(350, 230));
    // Each purchase stores the record twice: put in use, then unlocked.
    EXPECT_EQ(recordSaves, 4);
    // Level load: skin 0; then the kit and the ball bought, and nothing else until the goal.
    EXPECT_EQ(looks,
              (std::vector<std::pair<std::string, int>>{{"Character", 0}, {"Character", 2}, {"Ball", 2}}));

    // The path is set before the reset, so that the load below reads what the game left in its
    // folder and not something this process held earlier.
    engine::Paths::SetPersistentDataPath(dataDir);
    CommonUI::SaveSystem::ResetForTests();
    auto record = CommonUI::SaveSystem::Load<Vantoro::SkinSaveData>(Vantoro::SaveKeys::SkinData);
    ASSERT_TRUE(record);
    // The record lists kits and balls together, each kind with its own numbering from 0, so the
    // third kit and the third ball are both 2. Two items in use means one of each: the earlier
    // ones were taken off.
    int worn = 0;
    for (const auto& item : record->data)
        if (item.IsInUsed) {
            ++worn;
            EXPECT_EQ(item.skinID, 2);
            EXPECT_TRUE(item.IsUnlocked);
        }
    EXPECT_EQ(worn, 2);
    // This fixture has no TearDown of its own, so the save state is cleared here for the tests
    // that follow.
    CommonUI::SaveSystem::ResetForTests();
}

// In process: the shop is reached from the menu and left again, and the message box over it takes
// every touch until it is answered.
class SkinShopScene : public testing_support::EngineTest {
protected:
    // The saved data is pointed at an empty folder and reset before the scene loads, because the
    // scene reads it as it starts: no coins, and the default skins. The two seconds let the menu
    // come up.
    void SetUp() override {
        EngineTest::SetUp();
        engine::Paths::SetPersistentDataPath(TempDir());
        CommonUI::SaveSystem::ResetForTests();
        Vantoro::ScoreSystem::ResetScore();
        Vantoro::LeagueSystem::ResetStatics();
        ASSERT_TRUE(engine::SceneManager::LoadFirstScene("First Scene"));
        RunSeconds(2);
    }
    void TearDown() override {
        EngineTest::TearDown();
        CommonUI::SaveSystem::ResetForTests();
    }
    static engine::SceneObject* Find(const std::string& name) { return FindObject(name); }
    // Touches the middle of an object through the real pointer input, so whatever lies on top can
    // take the touch, unlike a direct call to a button's Click. Press and release each get an
    // input frame and an engine frame of their own, and two more frames let the result settle.
    void Tap(engine::SceneObject* o) {
        ASSERT_NE(o, nullptr);
        auto r = o->GetComponent<engine::UIRect>()->screenRect();
        const float x = r.x + r.width / 2, y = r.y + r.height / 2;
        engine::Input::BeginFrame();
        engine::Input::PointerDown(x, y);
        engine::Engine::Frame(1.0 / 60.0);
        engine::Input::BeginFrame();
        engine::Input::PointerUp(x, y);
        engine::Engine::Frame(1.0 / 60.0);
        RunFrames(2);
    }
};

TEST_F(SkinShopScene, TheShopOpensFromTheMenuAndItsMessageBoxTakesEveryTouchUntilAnswered) {
    engine::SceneObject* shop = Find("Skin Shop");
    engine::SceneObject* button = Find("Shop Button");
    ASSERT_FALSE(shop->IsActiveSelf());
    Tap(button);
    ASSERT_TRUE(shop->IsActiveSelf());
    EXPECT_FALSE(button->IsActiveSelf());
    // Gives the shop a moment to open fully before its items are touched.
    RunSeconds(0.3);
    engine::SceneObject* zebra = Find("Skin ZebraStripes");
    engine::SceneObject* back = Find("Back Button");
    Tap(zebra); // no coins
    Vantoro::GenericPopup* popup = Vantoro::GenericPopup::Instance();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsActive());
    EXPECT_EQ(popup->body->text, "You don't have enough Coins!");
    Tap(back); // under the dim: nothing happens
    EXPECT_TRUE(shop->IsActiveSelf());
    EXPECT_TRUE(popup->IsActive());
    Tap(&popup->rightButton->sceneObject());
    EXPECT_FALSE(popup->IsActive());
    EXPECT_EQ(CommonUI::SaveSystem::GetInt("SkinColor"), 6) << "a first start wears the rig's own tone";
    Tap(Find("Tone 2"));
    EXPECT_EQ(CommonUI::SaveSystem::GetInt("SkinColor"), 2);
    // The same button that did nothing under the message box now closes the shop, which shows that
    // the box was what held the touch back.
    Tap(back);
    EXPECT_FALSE(shop->IsActiveSelf());
    EXPECT_TRUE(button->IsActiveSelf());
    EXPECT_TRUE(Find("Title")->IsActiveSelf());
}

TEST_F(SkinShopScene, TheShopShowsTheKitInUseAboveItsListsAndAChosenKitAtOnce) {
    engine::SceneObject* showcase = Find("Kit Showcase");
    ASSERT_FALSE(showcase->IsActiveSelf());
    Tap(Find("Shop Button"));
    ASSERT_TRUE(showcase->IsActiveSelf());
    EXPECT_FALSE(Find("Level Map Slot")->IsActiveInHierarchy()) << "the level card would show behind the tone row";
    auto* show = showcase->GetComponent<CharacterShowCaser>();
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->characters.size(), 12u) << "every kit of the catalogue";
    ASSERT_TRUE(show->_currentCharacter);
    EXPECT_EQ(show->_currentCharacter->name(), "Classic Red Model");
    RunSeconds(1.5); // the camera settles on the pitch

    // Whole in the picture, between the top of the screen and the shop's panel.
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    engine::Transform* shopPanel = Find("Skin Shop")->transform().Find("Panel");
    ASSERT_NE(shopPanel, nullptr);
    auto panel = shopPanel->sceneObject().GetComponent<engine::UIRect>()->screenRect();
    // The limits start reversed so that the first part sets both. If the model had no mesh parts,
    // the height check below would fail on a negative difference.
    float low = 1e9f, high = -1e9f;
    for (auto* r : show->_currentCharacter->GetComponentsInChildren<engine::MeshRenderer>()) {
        // Measures the positions of the parts, not their outer edges, so the figure drawn reaches
        // a little beyond low and high.
        engine::Vector3 p = cam->WorldToScreenPoint(r->transform().position());
        // A positive depth means in front of the camera; a point behind it could still give an x
        // within the screen.
        EXPECT_GT(p.z, 0);
        EXPECT_GT(p.x, 0);
        EXPECT_LT(p.x, engine::Screen::width());
        low = std::min(low, p.y), high = std::max(high, p.y);
    }
    // Screen y grows upwards, so the panel's top edge is its y plus its height.
    EXPECT_GT(low, panel.y + panel.height) << "his feet above the lists";
    EXPECT_LT(high, engine::Screen::height()) << "his head on the screen";
    // On a screen 1920 high this asks for more than 192 pixels.
    EXPECT_GT(high - low, engine::Screen::height() * 0.1f) << "large enough to see the kit";

    Tap(Find("Skin SkyBlue")); // free: worn at once
    EXPECT_EQ(show->_currentCharacter->name(), "Sky Blue Model");
    // Taken while the shop is still open. The reference turns false once its object is destroyed,
    // which a plain pointer could not tell.
    engine::Ref<engine::SceneObject> shown = show->_currentCharacter;
    Tap(Find("Back Button"));
    EXPECT_FALSE(showcase->IsActiveSelf());
    EXPECT_FALSE(shown) << "the showcase's model goes with the shop";
    EXPECT_TRUE(Find("Level Map Slot")->IsActiveInHierarchy());
}

} // namespace
