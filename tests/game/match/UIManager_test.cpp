// The screen flow: match events become screen states, the win and one loss are delayed in game
// time, a decided match locks the screen, and every switch reaches the panel trace.
#include "engine/ui/Canvas.h"
#include "game/match/GameManager.h"
#include "game/match/UIManager.h"
#include "support/EngineTest.h"
#include "support/MatchShell.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using namespace Vantoro;
using State = UIManager::UIState;
using testing::ElementsAre;

namespace {

// Holds the scene a UI manager needs: a match controller and a canvas with one tagged panel per
// screen. The manager is left to StartScreens, so a test can first add a panel or take the
// controller away and then see how the manager copes.
class ScreenFlow : public testing_support::EngineTest {
protected:
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    SceneObject* canvas = nullptr;
    // Filled in the order of the tag list in SetUp, so panels[1] is the gameplay panel and Shown()
    // lists names in that order.
    std::vector<SceneObject*> panels;

    void SetUp() override {
        EngineTest::SetUp();
        Paths::SetPersistentDataPath(TempDir());
        gm = testing_support::MakeMatchController();
        canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        for (const char* tag : {"MainMenuPanel", "GameplayPanel", "FinalShootPanel", "WinPanel", "LosePanel"})
            panels.push_back(Panel(tag, tag));
    }

    // Name and tag are separate so that two panels can share a tag. The result is not added to the
    // panels list here; SetUp does that for its own five.
    SceneObject* Panel(const std::string& name, const std::string& tag) {
        auto* p = SceneObject::Create(name);
        p->SetTag(tag);
        p->transform().SetParent(&canvas->transform());
        return p;
    }

    // Has to run before a test touches ui, which is null until then. The one frame lets the new
    // component start and put up its first screen.
    void StartScreens() {
        ui = SceneObject::Create("UI Manager")->AddComponent<UIManager>();
        RunFrames(1);
    }

    /// Names of the panels shown now.
    std::vector<std::string> Shown() const {
        // Reads each panel's own active flag, so the state of the canvas above it plays no part.
        std::vector<std::string> out;
        for (auto* p : panels)
            if (p->IsActiveSelf()) out.push_back(p->name());
        return out;
    }

    /// Panel trace events as "name shown|hidden", from event `from` on.
    std::vector<std::string> PanelTrace(size_t from = 0) const {
        // A test passes the number of events seen so far to read only what came after; if nothing
        // was added, the result is empty.
        std::vector<std::string> out;
        auto events = rec.TraceOf("panel");
        for (size_t i = from; i < events.size(); ++i)
            out.push_back(events[i]["name"].get<std::string>() +
                          (events[i]["shown"].get<bool>() ? " shown" : " hidden"));
        return out;
    }

    int StateLogs() const {
        int n = 0;
        // rfind with position 0 can match only at the start of the message, so this is a prefix
        // test and not a search through the whole line.
        for (auto& [level, m] : rec.logs)
            if (m.rfind("<color=orange> Game State::", 0) == 0) ++n;
        return n;
    }
};

TEST_F(ScreenFlow, StartsOnTheMainMenuAndTracesIt) {
    StartScreens();
    EXPECT_EQ(ui->CurrentUIState(), State::MainMenu);
    EXPECT_THAT(Shown(), ElementsAre("MainMenuPanel"));
    EXPECT_TRUE(rec.Logged("<color=orange> Game State::MainMenu</color>"));
    // Panels first seen hidden are not reported.
    EXPECT_THAT(PanelTrace(), ElementsAre("MainMenuPanel shown"));
}

// Each case gets a fresh scene, because a decided match would lock the screen for the cases after
// it.
TEST_F(ScreenFlow, EachMatchEventShowsItsPanelsAfterItsDelay) {
    struct Case {
        const char* name;
        std::function<void(GameManager&)> event;
        State state;
        double delay;
        const char* panel;
    } cases[] = {
        {"start", [](GameManager& g) { g.StartGame(); }, State::GamePlay, 0, "GameplayPanel"},
        {"revive", [](GameManager& g) { g.PlayerRevived(3); }, State::GamePlay, 0, "GameplayPanel"},
        {"final-shoot area", [](GameManager& g) { g.PlayerIsInFinalShootArea(); }, State::FinalShoot, 0,
         "FinalShootPanel"},
        {"goal", [](GameManager& g) { g.PlayerGoaled(); }, State::Win, 1, "WinPanel"},
        {"enemy", [](GameManager& g) { g.GameConditionHandler(GameStates::PlayerHitEnemy); },
         State::LoseOnEnemy, 2, "LosePanel"},
        {"obstacle", [](GameManager& g) { g.GameConditionHandler(GameStates::PlayerHitObstacle); },
         State::LoseOnEnemy, 2, "LosePanel"},
        {"out of play", [](GameManager& g) { g.GameConditionHandler(GameStates::BallOutOfPlayZone); },
         State::LoseOnEnemy, 2, "LosePanel"},
        {"no owner", [](GameManager& g) { g.GameConditionHandler(GameStates::BallWithoutAnOwner); },
         State::LoseOnBallWithoutOwner, 0, "LosePanel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once and will run TearDown after the body, so this
        // order keeps the calls paired. The panels list must be emptied in between: SetUp appends
        // to it, and the old pointers belong to the scene just torn down.
        TearDown();
        panels.clear();
        SetUp();
        StartScreens();
        // Taken after the start so that the first "MainMenuPanel shown" stays out of the
        // comparison below.
        const size_t traced = rec.TraceOf("panel").size();
        c.event(*gm);
        // The state changes within the event call itself; only the panel waits.
        EXPECT_EQ(ui->CurrentUIState(), c.state);
        if (c.delay > 0) {
            EXPECT_TRUE(Shown().empty()) << "nothing shows during the wait";
            // The two runs bracket the delay: for a loss of 2 seconds nothing shows at 1.95 and
            // the panel is up at 2.05.
            RunSeconds(c.delay - 0.05);
            EXPECT_TRUE(Shown().empty());
            RunSeconds(0.1);
        } else {
            RunFrames(1);
        }
        EXPECT_THAT(Shown(), ElementsAre(c.panel));
        EXPECT_THAT(PanelTrace(traced), ElementsAre("MainMenuPanel hidden", std::string(c.panel) + " shown"));
    }
}

TEST_F(ScreenFlow, TheDelaysRunInScaledTime) {
    StartScreens();
    Time::SetTimeScale(0.5f);
    gm->PlayerGoaled();
    RunFrames(58); // a little under one real second: half a game second
    EXPECT_TRUE(Shown().empty());
    // Together 122 frames, about 2.03 real seconds at 60 frames a second, which at half speed is
    // 1.02 game seconds: just past the win delay of one.
    RunFrames(64);
    EXPECT_THAT(Shown(), ElementsAre("WinPanel"));
    // The scale belongs to the engine's clock and not to this fixture, so it is put back here.
    Time::SetTimeScale(1);
}

// The second request comes half a second after the first, inside both the win delay of 1 and the
// enemy delay of 2 seconds. The first result must still be the one shown.
TEST_F(ScreenFlow, ADecidedMatchLocksTheScreen) {
    struct Case {
        const char* name;
        std::function<void(GameManager&, UIManager&)> first, second;
        const char* panel;
    } cases[] = {
        {"hit during the win delay", [](GameManager& g, UIManager&) { g.PlayerGoaled(); },
         [](GameManager&, UIManager& u) {
             // The listeners are called directly, so the requests reach the screen whatever the
             // controller would make of a loss after a goal.
             u.OnLoseEnemyListener();
             u.OnLoseBallWithoutOwnerListener();
         },
         "WinPanel"},
        // The controller reports a goal even after a loss.
        {"goal during the lose delay",
         [](GameManager& g, UIManager&) { g.GameConditionHandler(GameStates::PlayerHitEnemy); },
         [](GameManager& g, UIManager&) { g.PlayerGoaled(); }, "LosePanel"},
        {"revive request after a loss",
         [](GameManager& g, UIManager&) { g.GameConditionHandler(GameStates::BallWithoutAnOwner); },
         [](GameManager& g, UIManager&) { g.PlayerRevived(0); }, "LosePanel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        panels.clear();
        SetUp();
        StartScreens();
        gm->StartGame();
        c.first(*gm, *ui);
        // Counted after the first event so that its own log line is included; any increase then
        // comes from the second.
        const int logs = StateLogs();
        RunSeconds(0.5);
        c.second(*gm, *ui);
        EXPECT_EQ(StateLogs(), logs) << "no request gets past the lock";
        // With the half second above this makes 2.5 seconds, longer than either delay, so a late
        // panel would be visible by now.
        RunSeconds(2);
        EXPECT_THAT(Shown(), ElementsAre(c.panel));
        EXPECT_TRUE(ui->PanelsLocked());
    }
}

TEST_F(ScreenFlow, RepeatedRequestsAreIgnoredAndNoneIsAnArgumentError) {
    StartScreens();
    ui->OnGameHasStarted();
    ui->OnPlayerRevivedListener();
    EXPECT_EQ(StateLogs(), 2) << "MainMenu and one GamePlay";
    // The setter is a routine, so its error ends up in the log under the manager's name instead of
    // reaching this test.
    ui->StartRoutine(ui->UIStateSetter(State::None));
    EXPECT_TRUE(rec.Logged("Routine of Vantoro::UIManager failed: state"));
    EXPECT_EQ(ui->CurrentUIState(), State::None) << "stored before the error";
    EXPECT_THAT(Shown(), ElementsAre("GameplayPanel"));
    // A request is dropped when it equals the stored state. None has replaced GamePlay there, so
    // GamePlay counts as a change once more.
    ui->OnGameHasStarted();
    EXPECT_EQ(ui->CurrentUIState(), State::GamePlay) << "the same state passes again after None";
}

TEST_F(ScreenFlow, APanelInactiveAtStartIsNeverShown) {
    // Shares the tag of panels[1] and is switched off before the manager starts. It shows that
    // panels are collected by tag at the start, and that an inactive one is left out for good.
    auto* spare = Panel("Spare HUD", "GameplayPanel");
    spare->SetActive(false);
    StartScreens();
    gm->StartGame();
    EXPECT_TRUE(panels[1]->IsActiveSelf());
    EXPECT_FALSE(spare->IsActiveSelf());
}

TEST_F(ScreenFlow, DisablingWithdrawsEveryListener) {
    StartScreens();
    ui->SetEnabled(false);
    gm->StartGame();
    gm->PlayerGoaled();
    EXPECT_EQ(ui->CurrentUIState(), State::MainMenu);
    // Empty also tells that nothing else in this scene listens to these events.
    EXPECT_TRUE(gm->onGameHasStarted.Empty());
    EXPECT_TRUE(gm->onPlayerHasGoaled.Empty());
    EXPECT_TRUE(gm->onPlayerHitAnObstacle.Empty());
    EXPECT_TRUE(gm->onPlayerRevived.Empty());
}

TEST_F(ScreenFlow, WithoutAControllerTheMenuStillShows) {
    gm->sceneObject().SetActive(false);
    World::Get().Destroy(&gm->sceneObject());
    // Lets the removal finish before the manager starts and looks for a controller. From here on
    // gm must not be used.
    RunFrames(1);
    StartScreens();
    EXPECT_THAT(Shown(), ElementsAre("MainMenuPanel"));
    EXPECT_TRUE(rec.Logged("no match controller"));
}

} // namespace
