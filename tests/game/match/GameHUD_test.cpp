// The minimal game-over panel: normal speed when it starts, stopped time when it shows.
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/match/GameHUD.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace Vantoro;

namespace {

// Builds a hidden panel, a title and the HUD that refers to both, then runs one frame so that the
// HUD has started before a test begins.
class GameOverPanel : public testing_support::EngineTest {
protected:
    GameHUD* hud = nullptr;
    SceneObject* panel = nullptr;
    Text* title = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        // A slowed run was reloaded: the time scale is static and still slow.
        Time::SetTimeScale(0.18f);
        panel = SceneObject::Create("Game Over Panel");
        panel->SetActive(false);
        title = SceneObject::Create("Title")->AddComponent<Text>();
        hud = SceneObject::Create("Game HUD")->AddComponent<GameHUD>();
        hud->gameOverPanel = panel;
        hud->gameOverTitleText = title;
        RunFrames(1);
    }
    void TearDown() override {
        Time::SetTimeScale(1);
        EngineTest::TearDown();
    }
    // The recorded time scale changes, oldest first. They show writes that the current value alone
    // would hide.
    std::vector<float> TimeScaleWrites() const {
        std::vector<float> out;
        for (auto& e : rec.TraceOf("timescale"))
            out.push_back(e["value"].get<float>());
        return out;
    }
};

TEST_F(GameOverPanel, StartRestoresNormalSpeed) {
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    // Exactly two writes: the slow value from SetUp, then the HUD's reset when it starts.
    EXPECT_EQ(TimeScaleWrites(), (std::vector<float>{0.18f, 1.0f}));
}

TEST_F(GameOverPanel, ShowsItsTitleOneSecondLaterAndStopsTime) {
    struct Case {
        bool didWon;
        const char* title;
    } cases[] = {{true, "You Won!"}, {false, "You Lost!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Each outcome needs a fresh HUD, since the previous case left the panel shown and time
        // stopped.
        TearDown();
        SetUp();
        hud->OnGameOver(c.didWon);
        // The title is set at once, while the panel still waits.
        EXPECT_EQ(title->text, c.title);
        RunFrames(57); // 0.95 s
        EXPECT_FALSE(panel->IsActiveSelf());
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
        // 63 frames in all, or 1.05 s at 60 frames a second. The checks sit on either side of the
        // one-second mark and don't depend on the exact frame.
        RunFrames(6);
        EXPECT_TRUE(panel->IsActiveSelf());
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
        EXPECT_EQ(TimeScaleWrites().back(), 0.0f);
    }
}

TEST_F(GameOverPanel, MissingPartsAreReportedNotFatal) {
    // The references are cleared only after the HUD has started, so the gaps are met while the
    // game over is handled.
    hud->gameOverPanel.Reset();
    hud->gameOverTitleText.Reset();
    hud->OnGameOver(true);
    // 66 frames are 1.1 s, enough to get past the delay to the point where the panel is needed.
    RunFrames(66);
    EXPECT_TRUE(rec.Logged("GameHUD: no game-over title label"));
    EXPECT_TRUE(rec.Logged("GameHUD: no game-over panel to show"));
}

} // namespace
