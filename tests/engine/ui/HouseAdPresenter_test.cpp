// The house ad: drawn over everything, closed by its button only once the countdown is over, and
// reporting whether it was watched to the end.
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/HouseAdPresenter.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Shows a house ad in the engine's world and taps its close button through the real input path,
// once before and once after the countdown. The ad must have been shown and laid out by a frame
// before CloseButtonCentre can find the button.
class HouseAd : public testing_support::EngineTest {
protected:
    void Tap(Vector2 p) {
        // Press and release go into separate frames, so the button sees a down and then an up.
        Input::BeginFrame();
        Input::PointerDown(p.x, p.y);
        Engine::Frame(1.0 / 60.0);
        Input::BeginFrame();
        Input::PointerUp(p.x, p.y);
        Engine::Frame(1.0 / 60.0);
    }
    Vector2 CloseButtonCentre() {
        auto* close = World::Get().Find("Close");
        auto r = close->GetComponent<UIRect>()->screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
};

TEST_F(HouseAd, CloseWorksOnlyAfterTheCountdown) {
    HouseAdPresenter presenter;
    int closed = 0;
    bool watched = false;
    presenter.Show(AdKind::Rewarded, 1.0, [&](bool w) {
        ++closed;
        watched = w;
    });
    RunFrames(2);
    ASSERT_NE(World::Get().Find("House Ad"), nullptr);
    EXPECT_NE(World::Get().Find("Countdown")->GetComponent<Text>()->text.find("Reward in 1"),
              std::string::npos);
    Tap(CloseButtonCentre());
    EXPECT_EQ(closed, 0) << "the close button waits for the countdown";
    // Outlasts the 1 second countdown that Show was given.
    RunSeconds(1.1);
    Tap(CloseButtonCentre());
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(watched);
    // Closing reports at once, but the ad's objects are gone only after another frame.
    RunFrames(1);
    EXPECT_EQ(World::Get().Find("House Ad"), nullptr);
}

} // namespace
