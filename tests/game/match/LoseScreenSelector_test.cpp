// The lose message matches the way the run was lost; the screen flow still decides when it shows.
#include "game/match/GameManager.h"
#include "game/match/LoseScreenSelector.h"
#include "support/EngineTest.h"
#include "support/MatchShell.h"

#include <string>

using namespace engine;
using namespace Vantoro;

namespace {

// Feeds match-ending states to a GameManager and reads which lose screen the LoseScreenSelector
// leaves active. The selector listens to the manager's events, so the tests never call it to make
// a choice. The hit screen starts active and the other two inactive, which makes "Hit Screen" the
// result when no choice is made as well. A second match inside one test is made by calling
// TearDown and SetUp by hand.
class LoseMessages : public testing_support::EngineTest {
protected:
    GameManager* gm = nullptr;
    LoseScreenSelector* selector = nullptr;
    SceneObject *hit = nullptr, *out = nullptr, *noOwner = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        Paths::SetPersistentDataPath(TempDir());
        gm = testing_support::MakeMatchController();
        hit = SceneObject::Create("Hit Screen");
        out = SceneObject::Create("Out Of Play Screen");
        noOwner = SceneObject::Create("No Owner Screen");
        out->SetActive(false);
        noOwner->SetActive(false);
        selector = SceneObject::Create("UI Manager")->AddComponent<LoseScreenSelector>();
        selector->hitScreen = hit;
        selector->outOfPlayScreen = out;
        selector->noOwnerScreen = noOwner;
        RunFrames(1);
    }

    // Joins the names of the active screens with commas, so two screens showing at once give "Hit
    // Screen,Out Of Play Screen" and fail a comparison with one name. An obstacle screen is not
    // among those it looks at.
    std::string Visible() const {
        std::string s;
        for (auto* o : {hit, out, noOwner})
            if (o->IsActiveSelf()) s += (s.empty() ? "" : ",") + o->name();
        return s;
    }
};

TEST_F(LoseMessages, EachLosingConditionPicksItsScreen) {
    struct Case {
        GameStates state;
        const char* screen;
    } cases[] = {
        {GameStates::PlayerHitEnemy, "Hit Screen"},
        {GameStates::PlayerHitObstacle, "Hit Screen"},
        {GameStates::BallOutOfPlayZone, "Out Of Play Screen"},
        {GameStates::BallWithoutAnOwner, "No Owner Screen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(GameStatesName(c.state));
        // The first losing state ends the match and later ones are ignored, so each case needs a
        // new controller and selector. TearDown goes first because the framework has already run
        // SetUp, and it will run the last TearDown itself.
        TearDown();
        SetUp();
        gm->GameConditionHandler(c.state);
        EXPECT_EQ(Visible(), c.screen);
    }
}

// A cone is no tackle: with a screen of its own the obstacle gets its own message, and a scene
// without one still shows the hit screen.
TEST_F(LoseMessages, AnObstacleHasItsOwnScreenWhenTheSceneHasOne) {
    SceneObject* obstacle = SceneObject::Create("Obstacle Screen");
    obstacle->SetActive(false);
    // Set after the selector's first frame, so the selector has to read this field when the
    // condition arrives, not once at its start.
    selector->obstacleScreen = obstacle;
    gm->GameConditionHandler(GameStates::PlayerHitObstacle);
    EXPECT_TRUE(obstacle->IsActiveSelf());
    // Empty means that the hit screen, active until now, was taken down in favour of the
    // obstacle's own.
    EXPECT_EQ(Visible(), "");
    // The rebuilt selector has no obstacleScreen, which sets up the fallback to the hit screen.
    TearDown();
    SetUp();
    gm->GameConditionHandler(GameStates::PlayerHitObstacle);
    EXPECT_EQ(Visible(), "Hit Screen");
}

TEST_F(LoseMessages, OverAloneAndLaterConditionsLeaveTheChoice) {
    gm->GameConditionHandler(GameStates::BallOutOfPlayZone);
    gm->GameConditionHandler(GameStates::PlayerHitEnemy); // ignored: the match is over
    EXPECT_EQ(Visible(), "Out Of Play Screen");
    TearDown();
    SetUp();
    // Over by itself names no way of losing, so the screens keep the visibility they had.
    gm->GameConditionHandler(GameStates::Over);
    EXPECT_EQ(Visible(), "Hit Screen") << "as authored";
}

TEST_F(LoseMessages, DisablingWithdrawsTheListeners) {
    selector->SetEnabled(false);
    EXPECT_TRUE(gm->onPlayerHitAnEnemy.Empty());
    EXPECT_TRUE(gm->onBallHasNoOwnerForTooLong.Empty());
    // With a listener still in place this state would switch to "No Owner Screen"; the unchanged
    // hit screen shows that nothing reacted.
    gm->GameConditionHandler(GameStates::BallWithoutAnOwner);
    EXPECT_EQ(Visible(), "Hit Screen");
}

} // namespace
