// The match controller: the fixed order of a loss, a match that ends once, the start, the goal,
// the singleton rule and the surviving named objects.
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/director/VirtualCamera.h"
#include "engine/scene/Assets.h"
#include "game/match/GameManager.h"
#include "game/presentation/CameraShake4CM.h"
#include "game/presentation/SoundManager.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace Vantoro;
using testing::ElementsAre;

namespace {

// Builds a small match by hand and writes log lines, sounds, vibrations and controller events into
// one journal. Because they share a single list, a test can check the order between different
// kinds of effect, and a whole-list match also proves that nothing else happened.
class MatchController : public testing_support::EngineTest {
protected:
    std::vector<std::string> journal;
    GameManager* gm = nullptr;
    CameraShake4CM* shake = nullptr;
    int _logId = 0;

    void TearDown() override {
        // The log callback captures this fixture, so it is taken off before the base teardown and
        // before the fixture goes away.
        Log::RemoveListener(_logId);
        EngineTest::TearDown();
    }

    void SetUp() override {
        EngineTest::SetUp();
        Paths::SetPersistentDataPath(TempDir());
        auto* shell = SceneObject::Create("Game Manager");
        shell->AddComponent<GameStarter>();
        shell->AddComponent<WinLoseGameStatesHandler>();
        gm = shell->AddComponent<GameManager>();
        auto* audio = SceneObject::Create("Audio");
        auto* src = audio->AddComponent<AudioSource>();
        auto* sm = audio->AddComponent<SoundManager>();
        auto* am = audio->AddComponent<AmbienceManager>();
        // Both managers play through the same source. The clips are matched by the labels the
        // tests expect later, so a renamed asset would show up as a changed journal entry.
        sm->effectsAudioSource = src;
        am->effectsAudioSource = src;
        for (const char* n : {"Whistle", "OnHit", "Cheer1", "Cheer2", "Cheer3"})
            sm->audioData.push_back(Assets::Load<AudioData>(std::string("data/audio/") + n + ".asset.json"));
        for (const char* n : {"Lose", "Win"})
            am->audioData.push_back(Assets::Load<AudioData>(std::string("data/audio/") + n + ".asset.json"));
        auto* cam = SceneObject::Create("Follow Camera")->AddComponent<VirtualCamera>();
        shake = SceneObject::Create("Shake")->AddComponent<CameraShake4CM>();
        shake->virtualCamera = cam;
        // The components get a frame to start before the listeners are attached, which keeps
        // start-up output out of the journal.
        RunFrames(1);
        // Sounds and log lines join the journal in the order they happen.
        _logId = Log::AddListener([this](LogLevel, const std::string& m) { journal.push_back("log " + m); });
        // The callback has no captures and gets the fixture through the self pointer passed as the
        // last argument. It also appends to rec.trace, so that the recorder stays filled while
        // this listener is set.
        Trace::SetListener(
            [](const nlohmann::ordered_json& e, void* self) {
                auto* t = static_cast<MatchController*>(self);
                t->rec.trace.push_back(e);
                if (e["type"] == "sound") t->journal.push_back("sound " + e["label"].get<std::string>());
                if (e["type"] == "vibrate")
                    t->journal.push_back("vibrate " + std::to_string(e["length"].get<int>()));
            },
            this);
        // The entry holds the value of isGameOver at the moment of the call, not after the handler
        // has returned. "shaking" is added only if the camera shake is already running by then.
        gm->onPlayerHitAnEnemy.AddListener(this, std::function<void()>([this] {
                                               journal.push_back(std::string("onPlayerHitAnEnemy over=") +
                                                                 (gm->isGameOver ? "1" : "0"));
                                               if (shake->ShakeTimeLeft() > 0) journal.push_back("shaking");
                                           }));
        gm->onGameOver.AddListener(this, std::function<void()>([this] {
                                       journal.push_back(std::string("onGameOver over=") +
                                                         (gm->isGameOver ? "1" : "0"));
                                   }));
    }
};

// The order matters to listeners: during onPlayerHitAnEnemy the match still counts as running
// (over=0), and only onGameOver sees the flag set (over=1). The lose sound, the hit sound and the
// vibration come before both events.
TEST_F(MatchController, LossHappensInItsFixedOrderAndOnlyOnce) {
    gm->GameConditionHandler(GameStates::PlayerHitEnemy);
    EXPECT_THAT(journal,
                ElementsAre("log PlayerHitEnemy", "sound Lose", "sound OnHit", "vibrate 80",
                            "onPlayerHitAnEnemy over=0", "shaking", "log Over", "onGameOver over=1"));
    // Emptied so that anything the two further conditions cause would stand alone in the journal.
    journal.clear();
    gm->GameConditionHandler(GameStates::PlayerHitEnemy);
    gm->GameConditionHandler(GameStates::BallOutOfPlayZone);
    EXPECT_TRUE(journal.empty()) << "an ended match ignores further conditions";
}

// A rejected state throws before it has any effect: the flag stays false, and the final match on
// the whole journal shows that neither bad call logged anything. Over then takes the short path,
// with no sound, vibration or hit event.
TEST_F(MatchController, OverEndsWithoutLoseSoundAndBadStatesAreArgumentErrors) {
    EXPECT_THROW(gm->GameConditionHandler(GameStates::OnGoing), std::out_of_range);
    EXPECT_THROW(gm->GameConditionHandler(static_cast<GameStates>(42)), std::out_of_range);
    EXPECT_FALSE(gm->isGameOver);
    gm->GameConditionHandler(GameStates::Over);
    EXPECT_THAT(journal, ElementsAre("log Over", "onGameOver over=1"));
}

// The second StartGame call adds neither an event nor a whistle, so calling it twice is harmless
// to listeners.
TEST_F(MatchController, StartGameFiresBeforeItSetsTheFlagAndWhistlesOnce) {
    gm->onGameHasStarted.AddListener(this, std::function<void()>([this] { journal.push_back("started"); }));
    gm->StartGame();
    gm->StartGame();
    EXPECT_THAT(journal, ElementsAre("started", "sound Whistle"));
    EXPECT_TRUE(gm->GameHasStarted());
}

// The fixture's onGameOver listener is still attached, so the exact list also shows that a goal
// does not raise that event. The cheer is matched by its prefix because three clips, Cheer1 to
// Cheer3, are loaded and no particular one is promised.
TEST_F(MatchController, GoalSetsTheFlagWithoutGameOverAndLaterLossesAreIgnored) {
    gm->onPlayerHasGoaled.AddListener(this, std::function<void()>([this] { journal.push_back("goal"); }));
    gm->PlayerGoaled();
    // A buzz, the jingle and the crowd's cheer.
    EXPECT_THAT(journal, ElementsAre("log <color=lime> Game State::  Player Goaled</color>", "vibrate 40",
                                     "sound Win", testing::StartsWith("sound Cheer"), "goal"));
    EXPECT_TRUE(gm->isGameOver);
    journal.clear();
    // isGameOver is already true from the goal, so the ball leaving the zone afterwards cannot
    // turn the win into a loss.
    gm->GameConditionHandler(GameStates::BallOutOfPlayZone);
    EXPECT_TRUE(journal.empty());
}

// A second ShakeCamera call does not replace the running routine. Both routines subtract frame
// time from the same remaining time, so 0.17 s of frames uses up about 0.34 s of shake and the
// amplitude is back at 0. Only the amplitude is reset; the frequency keeps its 2.
TEST_F(MatchController, ShakeRenewalEndsSooner) {
    shake->ShakeCamera();
    RunSeconds(0.2);
    EXPECT_FLOAT_EQ(shake->virtualCamera->noise.amplitudeGain, 1.2f);
    shake->ShakeCamera(); // two routines now count the time down
    RunSeconds(0.17);
    EXPECT_FLOAT_EQ(shake->virtualCamera->noise.amplitudeGain, 0.0f);
    EXPECT_FLOAT_EQ(shake->virtualCamera->noise.frequencyGain, 2.0f);
}

// The duplicate is marked for destruction as soon as it is added, and Instance() keeps pointing at
// the first controller. Its scene object survives, so other components on that object are not
// lost.
TEST_F(MatchController, SecondControllerRemovesItsOwnComponent) {
    auto* other = SceneObject::Create("Other")->AddComponent<GameManager>();
    EXPECT_TRUE(other->IsDestroying());
    EXPECT_EQ(GameManager::Instance(), gm);
    EXPECT_FALSE(other->sceneObject().IsDestroying()) << "only the component goes";
}

TEST_F(MatchController, MenuFlagOverridesTheTouch) {
    EXPECT_FALSE(gm->MouseOverride());
    gm->SetPlayerIsInMenu();
    EXPECT_TRUE(gm->MouseOverride());
    gm->SetPlayerIsOutOfMenu();
    EXPECT_FALSE(gm->MouseOverride());
}

TEST_F(MatchController, DontDestroyKeepsTheFirstNamedCopy) {
    auto* a = SceneObject::Create("Keeper");
    a->AddComponent<DontDestroy>();
    // The first copy needs a frame to register under its name before the second one appears; the
    // order of arrival decides which one stays.
    RunFrames(1);
    auto* b = SceneObject::Create("Keeper");
    b->AddComponent<DontDestroy>();
    // The references are taken while both objects exist, because the raw pointer b must not be
    // read once the object is destroyed. A Ref turns false at that point.
    Ref<SceneObject> ra(a), rb(b);
    RunFrames(2);
    EXPECT_TRUE(ra);
    EXPECT_FALSE(rb);
    // The survivor has been moved to the persistent scene, which is what lets it outlive a scene
    // change.
    EXPECT_EQ(a->scene(), SceneManager::PersistentScene());
}

} // namespace
