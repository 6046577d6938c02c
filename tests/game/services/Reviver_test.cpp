// The revive across two lives of the start scene: the first records where and with how many coins the
// run was lost, the second puts the player back behind that place with the way ahead cleared; and
// the lose screen's revive button that counts down and asks for the ad by itself.
#include "engine/physics/BoxCollider.h"
#include "engine/services/AdClient.h"
#include "engine/services/HeadlessAdPresenter.h"
#include "engine/services/LocalAdClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/foundation/SaveSystem.h"
#include "game/match/LeagueSystem.h"
#include "game/match/LevelSystem.h"
#include "game/player/Ball.h"
#include "game/services/AdManager.h"
#include "game/services/ReviveButton.h"
#include "game/services/Reviver.h"
#include "support/EngineTest.h"
#include "support/MatchShell.h"

#include <gmock/gmock.h>

#include <map>

using namespace engine;
using namespace Vantoro;
using testing::ElementsAre;

namespace {

class Revive : public testing_support::EngineTest {
protected:
    /// One life of the start scene: its match controller and reviver.
    void Life() {
        gm = testing_support::MakeMatchController();
        reviver = SceneObject::Create("Reviver")->AddComponent<Reviver>();
        RunFrames(1);
    }
    SceneObject* Put(const char* name, const char* tag, Vector3 at, bool collider = false) {
        auto* o = SceneObject::Create(name);
        o->SetTag(tag);
        o->transform().SetPosition(at);
        if (collider) o->AddComponent<BoxCollider>();
        objects[name] = o;
        return o;
    }
    /// The first life ends in a loss with `coins` picked up.
    void Lose(int coins) {
        gm->MatchCoinAmount = coins;
        gm->GameConditionHandler(GameStates::PlayerHitEnemy);
    }
    /// A reload of the start scene: its objects go, the reviver's static state stays (a fresh
    /// context's world stands in for the reloaded scene).
    void Reload() {
        const Reviver::Kept kept = Reviver::Keep();
        Engine::Reset();
        Reviver::Restore(kept);
    }
    /// The reload after a watched revive ad, with the level's objects made by `level`.
    template <class F> void ReloadAndRevive(F level) {
        Reload();
        Life();
        level();
        RunFrames(1);
        Reviver::SetReviveOnLoad(true);
        LevelSystem::SceneLoadedAsync.Invoke();
    }
    bool Active(const char* name) { return objects.at(name)->IsActiveSelf(); }

    GameManager* gm = nullptr;
    Reviver* reviver = nullptr;
    std::map<std::string, SceneObject*> objects;
};

TEST_F(Revive, PutsThePlayerBehindTheLastHolderAndClearsExactlyTheObjectsNearThatPlace) {
    Life();
    auto* holder = Put("Holder", "NPC", {1, 0, 120});
    Ball::onBallChangeOwner.Invoke(&holder->transform());
    Lose(7);
    EXPECT_EQ(Reviver::collectedCoins, 7);

    ReloadAndRevive([&] {
        Put("Player", "Player", {0, 0, 0});
        Put("Mate behind", "NPC", {2, 0, 40});
        Put("Mate just ahead", "NPC", {-2, 0, 121.9f});
        Put("Mate far enough", "NPC", {-2, 0, 122.1f});
        Put("Defender in reach", "Enemy", {0, 0, 156.9f});
        Put("Defender out of reach", "Enemy", {0, 0, 157.1f});
        Put("Cone at the spot", "Obstacle", {1, 0, 117.5f}, true);
        Put("Cone two away", "Obstacle", {1, 0, 119.6f}, true);
        Put("Untagged box at the spot", "Untagged", {1, 0, 117}, true);
    });
    const Vector3 p = objects["Player"]->transform().position();
    EXPECT_FLOAT_EQ(p.x, 1);
    EXPECT_FLOAT_EQ(p.z, 117);
    EXPECT_EQ(Reviver::RevivePosition(), Vector3{});
    EXPECT_FALSE(Reviver::ReviveOnLoad());
    EXPECT_EQ(gm->MatchCoinAmount, 7) << "the coins of the lost run";
    std::map<std::string, bool> expected = {
        {"Mate behind", false},       {"Mate just ahead", false},         {"Mate far enough", true},
        {"Defender in reach", false}, {"Defender out of reach", true},    {"Cone at the spot", false},
        {"Cone two away", true},      {"Untagged box at the spot", true}, {"Player", true}};
    for (const auto& [name, active] : expected)
        EXPECT_EQ(Active(name.c_str()), active) << name;
}

TEST_F(Revive, WithoutAHolderTheRevivePointIsTheLastShotOrTheStartLine) {
    // The ball was kicked from z = 30 and lost before anybody caught it.
    Life();
    auto* ball = Put("Ball", "ShotBall", {0, 1, 30});
    Ball::onBallChangeOwner.Invoke(&ball->transform());
    Lose(2);
    ReloadAndRevive([&] { Put("Player", "Player", {0, 0, 0}); });
    EXPECT_FLOAT_EQ(objects["Player"]->transform().position().z, 27);

    // Nobody held or shot the ball: the zero point, moved back, is still where he goes.
    Engine::Reset();
    Reviver::ResetStatics();
    Life();
    Lose(0);
    ReloadAndRevive([&] { Put("Player", "Player", {0, 0, 5}); });
    EXPECT_FLOAT_EQ(objects["Player"]->transform().position().z, -3);
}

TEST_F(Revive, AWinBetweenALossAndTheReviveForgetsThePlace) {
    Life();
    auto* holder = Put("Holder", "Player", {0, 0, 80});
    Ball::onBallChangeOwner.Invoke(&holder->transform());
    Lose(3);
    EXPECT_FLOAT_EQ(Reviver::RevivePosition().z, 80);
    LeagueSystem::LevelEnded.Invoke();
    EXPECT_EQ(Reviver::RevivePosition(), Vector3{});
}

TEST_F(Revive, ALoadWithoutARequestLeavesTheLevelAsItIs) {
    Life();
    auto* holder = Put("Holder", "Player", {0, 0, 80});
    Ball::onBallChangeOwner.Invoke(&holder->transform());
    Lose(3);
    Reload();
    Life();
    Put("Player", "Player", {0, 0, 0});
    Put("Mate", "NPC", {0, 0, 10});
    RunFrames(1);
    LevelSystem::SceneLoadedAsync.Invoke(); // a retry
    EXPECT_EQ(objects["Player"]->transform().position(), Vector3{});
    EXPECT_TRUE(Active("Mate"));
    EXPECT_EQ(gm->MatchCoinAmount, 0);
}

class ReviveCountdown : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Paths::SetPersistentDataPath(TempDir());
        CommonUI::SaveSystem::ResetForTests();
    }
    void TearDown() override {
        EngineTest::TearDown();
        CommonUI::SaveSystem::ResetForTests();
    }
    void Start(AdMode mode) {
        LocalAdClient::Settings settings;
        settings.mode = mode;
        settings.rewardedSeconds = 2.0;
        AdClient::Set(std::make_shared<LocalAdClient>(settings, std::make_shared<HeadlessAdPresenter>()));
        ads = SceneObject::Create("Ad Manager")->AddComponent<AdManager>();
        auto* o = SceneObject::Create("Revive Button");
        o->AddComponent<Button>();
        button = o->AddComponent<ReviveButton>();
        auto* label = SceneObject::Create("Label");
        label->transform().SetParent(&o->transform(), false);
        label->AddComponent<Text>();
        message = SceneObject::Create("Message")->AddComponent<Text>();
        button->messageText = message;
        RunFrames(1);
    }
    std::string Label() const { return button->buttonText->text; }

    AdManager* ads = nullptr;
    ReviveButton* button = nullptr;
    Text* message = nullptr;
};

TEST_F(ReviveCountdown, CountsFiveSecondsDownAndThenAsksForTheAdWithoutATap) {
    Start(AdMode::Ok);
    ASSERT_TRUE(button->buttonText) << "taken from the button's children";
    // The label of every frame, once per change.
    std::vector<std::string> labels;
    bool askedEarly = false;
    for (int frame = 0; frame < 6 * 60; ++frame) {
        RunFrames(1);
        if (labels.empty() || labels.back() != Label()) labels.push_back(Label());
        if (button->TimerActive && ads->rewardedAdType() != AdManager::RewardedAdType::NONE)
            askedEarly = true;
    }
    // 0 shows for the one frame in which the time drops below zero.
    EXPECT_THAT(labels, ElementsAre("Revive 5", "Revive 4", "Revive 3", "Revive 2", "Revive 1", "Revive 0",
                                    "Revive"));
    EXPECT_FALSE(askedEarly);
    EXPECT_FALSE(button->TimerActive);
    EXPECT_EQ(button->timeRemaining, 0);
    EXPECT_EQ(ads->rewardedAdType(), AdManager::RewardedAdType::REVIVE);
    ASSERT_FALSE(rec.TraceOf("ad").empty());
    EXPECT_EQ(rec.TraceOf("ad").back()["event"], "shown");
}

TEST_F(ReviveCountdown, AWatchedReviveAdAsksForTheReviveAndReloadsTheStartScene) {
    Start(AdMode::Ok);
    button->TimerActive = false;
    RunSeconds(1.2);
    button->Revive();
    RunSeconds(2.5);
    EXPECT_TRUE(Reviver::ReviveOnLoad());
    EXPECT_TRUE(SceneManager::GetSceneByName("First Scene")) << "the start scene was loaded again";
}

TEST_F(ReviveCountdown, WithoutAnAdToShowItSaysSoAndTheButtonIsGreyed) {
    for (AdMode mode : {AdMode::FailLoad, AdMode::FailShow}) {
        SCOPED_TRACE(mode == AdMode::FailLoad ? "fail-load" : "fail-show");
        Engine::Reset();
        Start(mode);
        RunSeconds(6.5);
        EXPECT_EQ(Label(), "Revive");
        EXPECT_EQ(message->text, "No video available right now");
        EXPECT_FALSE(Reviver::ReviveOnLoad());
        if (mode == AdMode::FailLoad) {
            EXPECT_FALSE(button->GetComponent<Button>()->interactable);
        } else {
            // A new ad has loaded: pressing again is worth a try, and the try fails the same way.
            EXPECT_TRUE(button->GetComponent<Button>()->interactable);
            button->Revive(); // the scene binds the click to it
            EXPECT_EQ(message->text, "");
            RunFrames(3);
            EXPECT_EQ(message->text, "No video available right now");
        }
    }
}

} // namespace
