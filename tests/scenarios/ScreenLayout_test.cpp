// The start scene's screens leave the player's view clear: on the menu the footballer never stands over
// the level card, whichever intro camera opens it and all through the blend to the follow camera; the
// coin multiplier sits over the stands, not the pitch; the slow-motion bar shows the charge left while
// the game is slowed and nothing otherwise. Upright and sideways windows alike.
#include "engine/core/Random.h"
#include "engine/director/VirtualCamera.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIRect.h"
#include "game/match/GameManager.h"
#include "game/presentation/SlowMo.h"
#include "support/EngineTest.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace engine;
using namespace Vantoro;

namespace {

constexpr std::array<std::pair<int, int>, 3> kWindows{{{540, 960}, {960, 540}, {1080, 1920}}};

std::string Size(std::pair<int, int> s) {
    return std::to_string(s.first) + "x" + std::to_string(s.second);
}

class ScreenLayout : public testing_support::EngineTest {
protected:
    void Load(int w, int h, uint64_t seed = 1) {
        Paths::SetPersistentDataPath(TempDir());
        Screen::SetSize(w, h);
        Random::InitState(seed);
        ASSERT_TRUE(SceneManager::LoadFirstScene("First Scene"));
    }
    void TearDown() override {
        Time::SetTimeScale(1);
        Screen::SetSize(1080, 1920);
        EngineTest::TearDown();
    }

    static SceneObject* Find(const std::string& name) { return FindObject(name); }
    static LayoutRect ScreenRectOf(const std::string& name) {
        return Find(name)->GetComponent<UIRect>()->screenRect();
    }
    /// An object by its path below a named one, inactive ones included.
    static SceneObject* At(const std::string& root, const std::string& path) {
        Transform* t = Find(root)->transform().Find(path);
        EXPECT_NE(t, nullptr) << root << "/" << path;
        return t ? &t->sceneObject() : nullptr;
    }
    static bool MenuShows() {
        SceneObject* loading = Find("Loading Panel");
        return !loading->IsActiveSelf() && World::Get().FindWithTag("Player") != nullptr;
    }
    /// The screen box of the footballer with the ball (his body with arms out, head to boots).
    static LayoutRect FootballerOnScreen() {
        Camera* camera = Camera::main();
        SceneObject* player = World::Get().FindWithTag("Player");
        if (!camera || !player) return {};
        const Vector3 feet = player->transform().position();
        Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (float x : {-0.45f, 0.45f})
            for (float y : {0.0f, 1.9f})
                for (float z : {-0.45f, 0.45f}) {
                    const Vector3 s = camera->WorldToScreenPoint(feet + Vector3{x, y, z});
                    lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
                    hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
                }
        return LayoutRect::FromMinMax(lo, hi);
    }
    static int LiveIntroCamera() {
        const auto intros = World::Get().FindObjectsWithTag("IntroCamera");
        for (size_t i = 0; i < intros.size(); ++i)
            if (intros[i]->GetComponent<VirtualCamera>()->priority == 10) return static_cast<int>(i);
        return -1;
    }
};

// From the first frame the menu shows until the camera has settled behind him, every moment of every
// intro view: the card, the call to play and the footballer keep apart.
TEST_F(ScreenLayout, TheFootballerNeverStandsOverTheLevelCardOrTheCallToPlay) {
    for (auto window : {kWindows[0], kWindows[1]}) {
        std::set<int> intros;
        for (uint64_t seed = 1; seed < 40 && intros.size() < 3; ++seed) {
            Load(window.first, window.second, seed);
            RunFrames(1);
            const int intro = LiveIntroCamera();
            if (intro < 0 || !intros.insert(intro).second) continue;
            SCOPED_TRACE(Size(window) + " intro camera " + std::to_string(intro));
            int checked = 0;
            for (int frame = 0; frame < 5 * 60; ++frame) {
                RunFrames(1);
                if (!MenuShows()) continue;
                const LayoutRect footballer = FootballerOnScreen();
                ASSERT_GT(footballer.height, 20.0f) << "he is in view";
                EXPECT_FALSE(footballer.Overlaps(ScreenRectOf("Level Map"))) << "frame " << frame;
                EXPECT_FALSE(footballer.Overlaps(ScreenRectOf("Tap To Play"))) << "frame " << frame;
                EXPECT_FALSE(ScreenRectOf("Tap To Play").Overlaps(ScreenRectOf("Level Map")));
                ++checked;
            }
            EXPECT_GT(checked, 120) << "the menu showed through the intro";
        }
        EXPECT_EQ(intros.size(), 3u) << Size(window);
    }
}

// Sideways, the card and the call to play move beside the footballer; turned upright again they are
// back where they were.
TEST_F(ScreenLayout, TurningTheWindowMovesTheCardAndTheCallToPlayAndBack) {
    Load(540, 960);
    RunSeconds(2);
    const LayoutRect upright = ScreenRectOf("Level Map");
    Screen::SetSize(960, 540);
    RunFrames(2);
    const LayoutRect card = ScreenRectOf("Level Map"), play = ScreenRectOf("Tap To Play");
    EXPECT_LT(card.xMax(), 0.5f * 960) << "left of the middle, where he stands";
    EXPECT_GT(play.xMin(), card.xMax()) << "right of the card";
    EXPECT_FALSE(card.Overlaps(play));
    Screen::SetSize(540, 960);
    RunFrames(2);
    const LayoutRect back = ScreenRectOf("Level Map");
    EXPECT_FLOAT_EQ(back.x, upright.x);
    EXPECT_FLOAT_EQ(back.y, upright.y);
    EXPECT_FLOAT_EQ(back.width, upright.width);
}

// The multiplier's stars and their factors lie outside the pitch as the follow camera shows it (from
// the start line to the far goal line, touch line to touch line).
TEST_F(ScreenLayout, TheMultiplierStarsSitOverTheStandsNotThePitch) {
    for (auto window : kWindows) {
        SCOPED_TRACE(Size(window));
        Load(window.first, window.second);
        RunSeconds(3);
        GameManager::Instance()->StartGame();
        RunFrames(2);
        Camera* camera = Camera::main();
        ASSERT_NE(camera, nullptr);
        // The pitch ahead as a screen quad: near left, near right, far right, far left.
        std::array<Vector2, 4> pitch;
        const std::array<Vector3, 4> corners{{{-6, 0, 0}, {6, 0, 0}, {6, 0, 110}, {-6, 0, 110}}};
        for (size_t i = 0; i < 4; ++i) {
            const Vector3 s = camera->WorldToScreenPoint(corners[i]);
            pitch[i] = {s.x, s.y};
        }
        auto onPitch = [&](Vector2 p) {
            for (size_t i = 0; i < 4; ++i) {
                const Vector2 a = pitch[i], b = pitch[(i + 1) % 4];
                if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < 0) return false;
            }
            return true;
        };
        ASSERT_TRUE(onPitch({0.5f * window.first, 0.5f * window.second})) << "the quad winds as expected";
        for (const char* star : {"Milestone x2", "Milestone x3", "Milestone x4", "Milestone x5"}) {
            const LayoutRect r = ScreenRectOf(star);
            for (Vector2 p : {Vector2{r.xMin(), r.yMin()}, Vector2{r.xMax(), r.yMin()},
                              Vector2{r.xMin(), r.yMax()}, Vector2{r.xMax(), r.yMax()}})
                EXPECT_FALSE(onPitch(p)) << star << " corner " << p.x << "," << p.y;
        }
    }
}

// The bar is hidden on the menu and at normal speed; slowed, it shows, and its fill is the charge
// left as a share of the full charge; back at normal speed it fades out again.
TEST_F(ScreenLayout, TheSlowMotionBarShowsTheChargeLeftOnlyWhileSlowed) {
    Load(540, 960);
    RunSeconds(3);
    auto* group = Find("Slow Motion Bar")->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->alpha, 0.0f) << "menu";
    GameManager::Instance()->StartGame();
    RunSeconds(1);
    EXPECT_EQ(group->alpha, 0.0f) << "running at normal speed";

    SlowMo* slowMo = SlowMo::Instance();
    ASSERT_NE(slowMo, nullptr);
    auto* charge = At("Slow Motion Bar", "Charge")->GetComponent<Slider>();
    const float area = At("Slow Motion Bar", "Charge/Fill Area")->GetComponent<UIRect>()->screenRect().width;
    UIRect* fill = At("Slow Motion Bar", "Charge/Fill Area/Fill")->GetComponent<UIRect>();
    for (int step = 0; step < 4; ++step) {
        for (int f = 0; f < 150; ++f) {
            slowMo->DoSlowMoShoot(); // as the aim does on every frame of its pull
            RunFrames(1);
        }
        SCOPED_TRACE("after " + std::to_string((step + 1) * 150) + " slowed frames");
        EXPECT_EQ(group->alpha, 1.0f);
        const float left = slowMo->RemainingSlowMo() / slowMo->maxSlowMoTime;
        EXPECT_LT(left, 1.0f - 0.03f * static_cast<float>(step + 1));
        EXPECT_NEAR(charge->normalizedValue(), left, 1e-4f);
        EXPECT_NEAR(fill->screenRect().width / area, left, 0.01f);
    }
    slowMo->CancelSlowMoShoot();
    RunSeconds(0.5);
    EXPECT_EQ(group->alpha, 0.0f);
}

} // namespace
