// The start scene as shipped: it loads cleanly onto the main menu, and its screens follow a run to
// the win or the right lose message, whose buttons reload the scene.
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UIRect.h"
#include "game/devtools/DeveloperOnly.h"
#include "game/economy/CoinMultiplier.h"
#include "game/economy/GameEconomy.h"
#include "game/economy/ScoreSystem.h"
#include "game/foundation/SaveSystem.h"
#include "game/match/GameManager.h"
#include "game/match/LeagueSystem.h"
#include "game/match/UIManager.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using namespace engine;
using namespace Vantoro;
using testing::ElementsAre;

namespace {

class FirstScene : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Paths::SetPersistentDataPath(TempDir());
        ASSERT_TRUE(SceneManager::LoadFirstScene("First Scene"));
        // The league asks for its level at once; the loading panel stays up until it is in.
        RunSeconds(2);
    }
    void TearDown() override { EngineTest::TearDown(); }

    static SceneObject* Find(const std::string& name) { return FindObject(name); }
    /// An object by its path below a root object, inactive ones included.
    static SceneObject* At(const char* root, const std::string& path) {
        Transform* t = Find(root)->transform().Find(path);
        EXPECT_NE(t, nullptr) << root << "/" << path;
        return t ? &t->sceneObject() : nullptr;
    }
    std::vector<std::string> ShownPanels(size_t from) const {
        std::vector<std::string> out;
        auto events = rec.TraceOf("panel");
        for (size_t i = from; i < events.size(); ++i)
            if (events[i]["shown"].get<bool>()) out.push_back(events[i]["tag"].get<std::string>());
        return out;
    }
    size_t SceneLoads() const {
        size_t n = 0;
        for (auto& e : rec.TraceOf("scene"))
            n += e["op"] == "load" && e["name"] == "First Scene";
        return n;
    }
    void ClickAndReload(SceneObject* buttonObject) {
        const size_t loads = SceneLoads();
        buttonObject->GetComponent<Button>()->Click();
        RunFrames(2);
        EXPECT_EQ(SceneLoads(), loads + 1);
        EXPECT_EQ(GameManager::Instance()->isGameOver, false) << "a fresh match";
    }
};

TEST_F(FirstScene, LoadsWithoutErrorsOntoTheMainMenu) {
    EXPECT_EQ(rec.CountLogs(LogLevel::Error), 0);
    EXPECT_THAT(ShownPanels(0), ElementsAre("MainMenuPanel"));
    EXPECT_TRUE(rec.Logged("<color=orange> Game State::MainMenu</color>"));
    EXPECT_NE(Find("Level Map Slot"), nullptr);
    EXPECT_FALSE(Find("Loading Panel")->IsActiveSelf());
    EXPECT_EQ(World::Get().FindWithTag("MainCamera")->name(), "Main Camera");
    EXPECT_EQ(World::Get().FindObjectsWithTag("IntroCamera").size(), 3u);
}

// The run is started and steered by touches anywhere on the screen, so the art of the menu, the HUD
// and the final-shoot hint must not catch the pointer.
TEST_F(FirstScene, NoScreenOfTheRunCatchesTheTouch) {
    GameManager* gm = GameManager::Instance();
    // The small pause and settings buttons are there to take a touch; the rest of a screen is not.
    auto overAButton = [](float x, float y) {
        auto hits = UIInput::RaycastAll({x, y});
        return !hits.empty() && hits.front().object->GetComponent<Button>() != nullptr;
    };
    auto touchesFree = [&](const char* screen) {
        for (float x : {100.0f, 540.0f, 980.0f})
            for (float y : {100.0f, 300.0f, 960.0f, 1500.0f, 1850.0f}) {
                if (overAButton(x, y)) continue;
                Input::PointerDown(x, y);
                RunFrames(1);
                EXPECT_FALSE(gm->MouseOverride()) << screen << " at " << x << "," << y;
                Input::PointerUp(x, y);
                RunFrames(1);
            }
    };
    touchesFree("main menu");
    gm->StartGame();
    RunFrames(1);
    ASSERT_TRUE(Find("Gameplay HUD")->IsActiveSelf());
    touchesFree("gameplay");
    Time::SetTimeScale(0.18f); // the final-shoot area slows the game
    gm->PlayerIsInFinalShootArea();
    RunFrames(1);
    ASSERT_TRUE(Find("Final Shoot")->IsActiveSelf());
    touchesFree("final shoot");
    Time::SetTimeScale(1);
}

// The "DEV" picker is for the developer: the shipped menu has none, --dev brings it back.
TEST_F(FirstScene, TheDeveloperPickerOnlyWithTheDeveloperOption) {
    EXPECT_FALSE(Find("Debug Level Picker")->IsActiveInHierarchy());
    EXPECT_EQ(World::Get().Find("Open Button"), nullptr);
    TearDown();
    SetUp();
    ASSERT_FALSE(Find("Debug Level Picker")->IsActiveInHierarchy());
    DeveloperOnly::developerMode = true;
    ASSERT_TRUE(SceneManager::LoadFirstScene("First Scene"));
    RunSeconds(1);
    EXPECT_TRUE(Find("Debug Level Picker")->IsActiveInHierarchy());
    EXPECT_NE(World::Get().Find("Open Button"), nullptr);
}

// The final-shoot hint's dot marks where to press: inside the box that takes the press (0.45..0.65
// of the width, 0.3..0.5 of the height) in a small window, a phone-sized one and a landscape one.
TEST_F(FirstScene, TheFinalShootDotSitsInsideTheBoxThatTakesThePress) {
    GameManager::Instance()->StartGame();
    RunFrames(1);
    Time::SetTimeScale(0.18f); // the final-shoot area slows the game; the hint shows meanwhile
    GameManager::Instance()->PlayerIsInFinalShootArea();
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Screen::SetSize(w, h);
        RunFrames(2);
        ASSERT_TRUE(Find("Final Shoot")->IsActiveInHierarchy());
        const LayoutRect r = Find("Aim Dot")->GetComponent<UIRect>()->screenRect();
        const float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
        EXPECT_GT(cx, 0.45f * w);
        EXPECT_LT(cx, 0.65f * w);
        EXPECT_GT(cy, 0.3f * h);
        EXPECT_LT(cy, 0.5f * h);
    }
    Time::SetTimeScale(1);
    Screen::SetSize(1080, 1920);
}

// A new carrier waits for a touch: while the match is on and he stands, a hint says to tap; his run
// hides it.
TEST_F(FirstScene, AWaitingCarrierGetsAHintToTapThatHisRunHides) {
    SceneObject* hint = At("Catch Tap Hint", "Hint");
    ASSERT_NE(hint, nullptr);
    RunFrames(2);
    EXPECT_FALSE(hint->IsActiveSelf()) << "the menu has its own call to play";
    GameManager::Instance()->StartGame(); // as after a catch: the match is on, the carrier stands
    RunFrames(2);
    EXPECT_TRUE(hint->IsActiveSelf());
    Input::BeginFrame();
    Input::PointerDown(540, 1500);
    Input::PointerUp(540, 1500); // a quick tap
    Engine::Frame(1.0 / 60.0);
    RunFrames(3);
    EXPECT_FALSE(hint->IsActiveSelf());
}

TEST_F(FirstScene, ALossShowsItsMessageAndRetryReloads) {
    struct Case {
        GameStates state;
        const char* screen;
        double delay;
    } cases[] = {
        {GameStates::PlayerHitEnemy, "Hit Screen", 2},
        {GameStates::PlayerHitObstacle, "Obstacle Screen", 2},
        {GameStates::BallOutOfPlayZone, "Out Of Play Screen", 2},
        {GameStates::BallWithoutAnOwner, "No Owner Screen", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(GameStatesName(c.state));
        TearDown();
        SetUp();
        GameManager::Instance()->StartGame();
        RunFrames(1);
        const size_t traced = rec.TraceOf("panel").size();
        GameManager::Instance()->GameConditionHandler(c.state);
        RunSeconds(c.delay + 0.05);
        EXPECT_THAT(ShownPanels(traced), ElementsAre("LosePanel"));
        SceneObject* screen = At("Lose Screen", c.screen);
        ASSERT_NE(screen, nullptr);
        for (const char* other : {"Hit Screen", "Obstacle Screen", "Out Of Play Screen", "No Owner Screen"})
            EXPECT_EQ(At("Lose Screen", other)->IsActiveSelf(), std::string(other) == c.screen) << other;
        ClickAndReload(At("Lose Screen", std::string(c.screen) + "/Retry Button"));
        EXPECT_EQ(rec.CountLogs(LogLevel::Error), 0);
    }
}

TEST_F(FirstScene, AGoalFillsTheBoardAndPaysThroughTheMultiplier) {
    GameEconomy::SetCoin(200);
    GameManager* gm = GameManager::Instance();
    gm->StartGame();
    RunFrames(1);
    for (int i = 0; i < 4; ++i) { // picked-up coins
        GameEconomy::SetCoin(GameEconomy::Coin() + 1);
        ++gm->MatchCoinAmount;
        ScoreSystem::AddScore(ScoreData(ScoreType::Coin));
    }
    for (int i = 0; i < 9; ++i)
        ScoreSystem::AddScore(ScoreData(ScoreType::Pass));
    RunFrames(1);
    // 13 scoring events: the bar shows them and the first milestone is lit.
    EXPECT_FLOAT_EQ(At("Gameplay HUD", "Score Bar/Bar")->GetComponent<Slider>()->value, 13.0f);
    EXPECT_TRUE(At("Gameplay HUD", "Score Bar/Bar/Milestones/Milestone x2/Lit")->IsActiveSelf());
    EXPECT_FALSE(At("Gameplay HUD", "Score Bar/Bar/Milestones/Milestone x2/Dim")->IsActiveSelf());
    EXPECT_FALSE(At("Gameplay HUD", "Score Bar/Bar/Milestones/Milestone x3/Lit")->IsActiveSelf());

    gm->PlayerGoaled();
    EXPECT_EQ(GameEconomy::Coin(), 204 + 2 * 4);
    RunSeconds(1.05);
    EXPECT_TRUE(Find("Win Screen")->IsActiveSelf());
    EXPECT_EQ(At("Win Screen", "Reward Card/Row/Coin Amount")->GetComponent<Text>()->text, "4");
    EXPECT_EQ(At("Win Screen", "Reward Card/Row/Multiplier Amount")->GetComponent<Text>()->text, "2");
    EXPECT_EQ(ScoreSystem::Score(), 4 * 50 + 9 * 150 + 500) << "the goal scores too";
    const size_t clicks = rec.TraceOf("sound").size();
    ClickAndReload(At("Win Screen", "Next Button"));
    auto sounds = rec.TraceOf("sound");
    ASSERT_GT(sounds.size(), clicks);
    EXPECT_EQ(sounds[clicks]["label"], "ButtonClick");
    EXPECT_EQ(rec.CountLogs(LogLevel::Error), 0);
}

} // namespace
