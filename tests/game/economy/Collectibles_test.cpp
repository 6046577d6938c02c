// Pick-ups on the pitch: what a collector takes, that each counts once, what coins and gems pay, and
// the trophies counted at a won level that open the reward chests.
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneLoader.h"
#include "game/economy/Coin.h"
#include "game/economy/Collector.h"
#include "game/economy/GameEconomy.h"
#include "game/economy/Gem.h"
#include "game/economy/ScoreSystem.h"
#include "game/economy/Trophy.h"
#include "game/economy/TrophyCollectable.h"
#include "game/economy/TrophyUI.h"
#include "game/foundation/SaveSystem.h"
#include "game/match/LeagueSystem.h"
#include "support/EngineTest.h"
#include "support/MatchShell.h"

#include <set>

using namespace engine;
using namespace Vantoro;

namespace {

// Walks a runner or the footballer through pick-ups and follows the result into wallet, save
// store, score, match counts and the trophy chests. Collectibles builds pick-ups and runners from
// bare components, and RunThrough moves the runner across a pick-up so that the collisions come
// from the engine. Trophies adds a counter and a won level: taking a trophy marks it, and the next
// LevelEnded counts and saves it. TrophyScreen adds the UI, where three trophies are spent on a
// chest whose three rewards pay coins. The score and the save store outlive a test, so both are
// reset before and after it.
class Collectibles : public testing_support::EngineTest {
protected:
    GameManager* gm = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        Paths::SetPersistentDataPath(TempDir());
        // Drops what the store holds in memory once the path has changed, so that balances come
        // from this test's folder.
        CommonUI::SaveSystem::ResetForTests();
        ScoreSystem::ResetScore();
        gm = testing_support::MakeMatchController();
    }
    void TearDown() override {
        EngineTest::TearDown();
        CommonUI::SaveSystem::ResetForTests();
        ScoreSystem::ResetScore();
    }
    /// A pick-up as its template builds it: a tagged trigger sphere, a model below it.
    template <class T> T* PickUp(const char* tag, Vector3 at) {
        auto* o = SceneObject::Create(tag);
        o->SetTag(tag);
        o->transform().SetPosition(at);
        auto* sphere = o->AddComponent<SphereCollider>();
        sphere->isTrigger = true;
        sphere->radius = 0.5f;
        auto* model = SceneObject::Create("Model");
        model->transform().SetParent(&o->transform(), false);
        model->AddComponent<MeshRenderer>();
        return o->AddComponent<T>();
    }
    /// A runner whose body has two colliders, as the footballer's has, both entering a pick-up at once.
    Collector* Runner(std::vector<std::string> tags) {
        auto* o = SceneObject::Create("Runner");
        o->AddComponent<Rigidbody>()->isKinematic = true;
        o->AddComponent<CapsuleCollider>()->isTrigger = true;
        o->AddComponent<SphereCollider>()->radius = 0.4f;
        auto* collector = o->AddComponent<Collector>();
        collector->collectibleTags = std::move(tags);
        o->transform().SetPosition({0, 0, -20});
        return collector;
    }
    void RunThrough(Collector* runner, Vector3 at) {
        // One frame runs at the old place before the jump, two on the pick-up so that the contact
        // is noticed, and two after the runner has left it 20 units behind. Used again, the runner
        // starts from where the last run ended.
        RunFrames(1);
        runner->transform().SetPosition(at);
        RunFrames(2);
        runner->transform().SetPosition(at + Vector3(0, 0, 20));
        RunFrames(2);
    }
};

TEST_F(Collectibles, ACoinCountsOnceWhateverEntersItAndHowOftenItIsListed) {
    struct Case {
        const char* name;
        // Both cases offer the coin more than once: two colliders touch it, and the second case
        // also repeats its tag. Counting it twice would give 12 coins and a score of 100 instead
        // of 11 and 50.
        std::vector<std::string> tags;
    } cases[] = {{"two colliders in one step", {"Coin"}}, {"the tag listed twice", {"Coin", "Gem", "Coin"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        GameEconomy::SetCoin(10);
        auto* coin = PickUp<Coin>("Coin", {0, 1, 0});
        auto* vfx = SceneObject::Create("Sparkle");
        vfx->SetActive(false);
        coin->coinPickUpVfx = vfx;
        auto* model = coin->sceneObject().GetComponentInChildren<MeshRenderer>();
        RunThrough(Runner(c.tags), {0, 1, 0});
        EXPECT_EQ(GameEconomy::Coin(), 11);
        EXPECT_EQ(CommonUI::SaveSystem::GetInt("GameEconomy"), 11);
        EXPECT_EQ(gm->MatchCoinAmount, 1);
        EXPECT_EQ(ScoreSystem::Score(), 50);
        EXPECT_FALSE(coin->CoinActive());
        EXPECT_FALSE(model->IsEnabled()) << "the coin vanishes at once";
        EXPECT_TRUE(vfx->IsActiveSelf()) << "and its effect plays";
        // This reference turns empty when the object is destroyed, which a plain pointer could not
        // show. The coin must still be there after 0.7 s more and gone after another 0.5 s.
        Ref<SceneObject> alive = &coin->sceneObject();
        RunSeconds(0.7);
        EXPECT_TRUE(alive) << "the effect plays for a second";
        RunSeconds(0.5);
        EXPECT_FALSE(alive);
    }
}

TEST_F(Collectibles, OnlyListedTagsArePickedUp) {
    auto* coin = PickUp<Coin>("Coin", {0, 1, 0});
    auto* gem = PickUp<Gem>("Gem", {3, 1, 0});
    auto* runner = Runner({"Gem"});
    RunThrough(runner, {0, 1, 0});
    EXPECT_TRUE(coin->CoinActive());
    RunThrough(runner, {3, 1, 0});
    EXPECT_FALSE(gem->GemActive());
    EXPECT_EQ(GameEconomy::Coin(), 0);
}

TEST_F(Collectibles, AGemPaysAGemAndNoScore) {
    GameEconomy::SetGem(4);
    auto* gem = PickUp<Gem>("Gem", {0, 1, 0});
    // A gem hides its model by deactivating the model's object, whereas a coin disables the
    // renderer, so the object is what is watched here.
    Ref<SceneObject> model = &gem->sceneObject().GetComponentInChildren<MeshRenderer>()->sceneObject();
    RunThrough(Runner({"Gem"}), {0, 1, 0});
    gem->OnCollected(); // a second call changes nothing
    EXPECT_EQ(GameEconomy::Gem(), 5);
    EXPECT_EQ(CommonUI::SaveSystem::GetInt("GameEconomy_gem"), 5);
    EXPECT_EQ(gm->MatchGemAmount, 1);
    EXPECT_EQ(gm->MatchCoinAmount, 0);
    EXPECT_EQ(ScoreSystem::Score(), 0);
    EXPECT_FALSE(model->IsActiveSelf());
    Ref<SceneObject> alive = &gem->sceneObject();
    RunSeconds(1.8);
    EXPECT_TRUE(alive);
    RunSeconds(0.4);
    EXPECT_FALSE(alive);
}

// The shipped pieces together: the footballer's collector child, the coin, gem and trophy templates.
TEST_F(Collectibles, TheFootballerPicksUpEachPickUpTemplateOnceAndItsEffectPlays) {
    auto spawn = [](const std::string& name, Vector3 at) -> SceneObject* {
        std::string error;
        auto t = Assets::Load<Template>("templates/" + name + ".template.json", &error);
        EXPECT_TRUE(t) << error;
        // A template that cannot be loaded gives null after its error is reported; the ASSERT
        // below then ends the test before anything is dereferenced.
        return t ? Instantiate(*t, at, Quaternion::identity()) : nullptr;
    };
    SceneObject* footballer = spawn("Footballer", {0, 0, 0});
    SceneObject* coin = spawn("Coin", {0, 0, 6});
    SceneObject* gem = spawn("Gem", {0, 0, 12});
    SceneObject* trophy = spawn("Trophy", {0, 0, 18});
    ASSERT_TRUE(footballer && coin && gem && trophy);
    for (SceneObject* o : {coin, gem, trophy})
        EXPECT_EQ(o->layer(), 2) << o->name() << " stays out of ray casts";
    Ref<SceneObject> effect = &coin->transform().Find("Pick Up Effect")->sceneObject();
    EXPECT_FALSE(effect->IsActiveSelf());
    RunFrames(1);
    // Small steps keep the footballer from jumping over a pick-up; 0.25 a frame is 15 m/s at 60
    // frames a second. Going on to 22 leaves 16 more frames after the trophy's place at 18.
    for (float z = 0; z <= 22; z += 0.25f) { // a run at about 15 m/s
        footballer->transform().SetPosition({0, 0, z});
        RunFrames(1);
        if (effect) {
            if (auto* sparks = effect->GetComponent<ParticleSystem>(); sparks && effect->IsActiveSelf()) {
                EXPECT_GT(sparks->particleCount(), 0);
                // Dropping the reference ends the check after the first frame in which the effect
                // is found active.
                effect.Reset();
            }
        }
    }
    EXPECT_FALSE(effect) << "the coin's effect was shown";
    EXPECT_EQ(GameEconomy::Coin(), 1);
    EXPECT_EQ(GameEconomy::Gem(), 1);
    EXPECT_EQ(gm->MatchCoinAmount, 1);
    EXPECT_TRUE(Trophy::IsTrophyCallected());
    Ref<SceneObject> cupSparks;
    // The sparks are detached before the cup is destroyed, so they are looked for at the root,
    // among the particle systems without a parent.
    for (ParticleSystem* sparks : FindObjectsOfType<ParticleSystem>())
        if (!sparks->transform().parent()) cupSparks = &sparks->sceneObject();
    EXPECT_TRUE(cupSparks) << "the trophy's sparks stay when the cup goes";
    EXPECT_EQ(rec.CountLogs(LogLevel::Error), 0);
}

// Separates taking a trophy from having it counted: Take walks a runner over one, and Win raises
// LevelEnded without playing a match. LoadShell has to come before Win, as a counter must exist to
// hear the event.
class Trophies : public Collectibles {
protected:
    /// The trophy counter of the start scene, as each load creates it.
    Trophy* LoadShell() { return SceneObject::Create("Trophy")->AddComponent<Trophy>(); }
    void Take() {
        Ref<SceneObject> t = &PickUp<TrophyCollectable>("Trophy", {0, 1, 0})->sceneObject();
        RunThrough(Runner({"Trophy"}), {0, 1, 0});
        EXPECT_TRUE(Trophy::IsTrophyCallected());
        RunSeconds(0.3);
        EXPECT_FALSE(t) << "a taken trophy leaves the pitch";
    }
    void Win() { LeagueSystem::LevelEnded.Invoke(); }
};

TEST_F(Trophies, ATrophyCountsAtTheNextWonLevelOnly) {
    CommonUI::SaveSystem::SetInt("Trophy", 1);
    Trophy* shell = LoadShell();
    RunFrames(1);
    EXPECT_EQ(Trophy::CollectedTrophies(), 1);
    Take();
    EXPECT_EQ(Trophy::CollectedTrophies(), 1) << "not before the level is won";
    // Turns the mark into a count and clears it: 1 becomes 2 and is saved, and the second Win
    // finds nothing marked.
    Win();
    EXPECT_EQ(Trophy::CollectedTrophies(), 2);
    EXPECT_EQ(CommonUI::SaveSystem::GetInt("Trophy"), 2);
    Win();
    EXPECT_EQ(Trophy::CollectedTrophies(), 2) << "a later win without a trophy adds none";

    // A run that takes a trophy and is lost: the start scene is loaded again.
    Take();
    // The old counter is gone a frame before the new one is created, as at a scene change. The
    // mark left by Take does not survive this, so the Win below has nothing to count.
    Destroy(&shell->sceneObject());
    RunFrames(1);
    LoadShell();
    RunFrames(1);
    Win();
    EXPECT_EQ(Trophy::CollectedTrophies(), 2) << "the lost run's trophy is not counted";
}

class TrophyScreen : public Trophies {
protected:
    TrophyUI* ui = nullptr;
    std::shared_ptr<Sprite> closed = Sprite::Get("ui/chest_closed"), open = Sprite::Get("ui/chest_open"),
                            on = Sprite::Get("ui/trophy"), off = Sprite::Get("ui/ring");

    void Build(int savedTrophies) {
        // Has to be written before LoadShell, since the counter takes its start value from the
        // store.
        CommonUI::SaveSystem::SetInt("Trophy", savedTrophies);
        LoadShell();
        auto* o = SceneObject::Create("Trophy Screen");
        // Kept inactive until the references are set, so that TrophyUI first runs with its images
        // and sprites in place.
        o->SetActive(false);
        ui = o->AddComponent<TrophyUI>();
        auto image = [](const char* name) { return SceneObject::Create(name)->AddComponent<Image>(); };
        ui->chestClosed = ui->rewardChestClosed = closed;
        ui->chestOpened = ui->rewardChestOpened = open;
        ui->trophyActive = on;
        ui->trophyDeactive = off;
        ui->chest = image("Chest");
        ui->trophy1 = image("T1");
        ui->trophy2 = image("T2");
        ui->trophy3 = image("T3");
        ui->RewardChestsPanel = SceneObject::Create("Rewards");
        ui->closeRewardsButton = SceneObject::Create("Done");
        for (const char* n : {"R1", "R2", "R3"})
            ui->RewardChests.push_back(image(n));
        o->SetActive(true);
        RunFrames(1);
    }
    std::vector<bool> Slots() const {
        return {ui->trophy1->sprite == on, ui->trophy2->sprite == on, ui->trophy3->sprite == on};
    }
};

TEST_F(TrophyScreen, TheThirdTrophyOpensTheChestAndItsRewardsPayWithinRange) {
    Build(2);
    EXPECT_EQ(Slots(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(ui->chest->sprite, closed);
    ui->OnClick_Chest();
    EXPECT_FALSE(ui->RewardChestsPanel->IsActiveSelf()) << "two trophies do not open it";

    Take();
    Win();
    // No frame runs between the win and these checks: the screen has to follow the counter within
    // the same call.
    EXPECT_EQ(Slots(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(ui->chest->sprite, open);
    EXPECT_TRUE(ui->isChestOpen);
    EXPECT_EQ(ui->SelectedRewards(), 0);

    ui->OnClick_Chest();
    EXPECT_TRUE(ui->RewardChestsPanel->IsActiveSelf());
    // Opening the chest spends the three trophies at once, in memory and in the store, before the
    // first reward is chosen.
    EXPECT_EQ(Trophy::CollectedTrophies(), 0);
    EXPECT_EQ(CommonUI::SaveSystem::GetInt("Trophy"), 0);
    EXPECT_EQ(Slots(), (std::vector<bool>{false, false, false}));
    for (auto& r : ui->RewardChests)
        EXPECT_EQ(r->sprite, closed);

    EXPECT_FALSE(ui->closeRewardsButton->IsActiveSelf());
    ui->OnClick_CloseRewards();
    EXPECT_TRUE(ui->RewardChestsPanel->IsActiveSelf()) << "not closed before the three rewards are taken";

    GameEconomy::SetCoin(1000);
    int before = GameEconomy::Coin();
    for (int i : {0, 2, 2, 1}) { // the repeated click on an opened chest pays nothing
        ui->OnClick_RewardChest(i);
        // Measures each click against the balance after the one before. The second click on 2
        // leaves the balance unchanged, so paid is 0 and the range check is skipped.
        const int paid = GameEconomy::Coin() - before;
        before = GameEconomy::Coin();
        if (paid != 0) {
            EXPECT_GE(paid, 35);
            EXPECT_LE(paid, 75);
        }
        EXPECT_EQ(ui->RewardChests[i]->sprite, open);
    }
    EXPECT_EQ(ui->SelectedRewards(), 3);
    EXPECT_TRUE(ui->closeRewardsButton->IsActiveSelf()) << "all three taken: the panel may close";
    EXPECT_EQ(CommonUI::SaveSystem::GetInt("GameEconomy"), GameEconomy::Coin());
    ui->OnClick_Chest();
    EXPECT_EQ(GameEconomy::Coin(), before) << "the big chest is closed again";

    // A fourth image makes index 3 valid, so that click is stopped by the limit of three rewards,
    // while 7 lies past the end of the list and is logged.
    ui->RewardChests.push_back(SceneObject::Create("R4")->AddComponent<Image>());
    ui->OnClick_RewardChest(3);
    ui->OnClick_RewardChest(7);
    EXPECT_EQ(GameEconomy::Coin(), before) << "three rewards at most; a chest that is not there pays nothing";
    EXPECT_TRUE(rec.Logged("no reward chest 7"));
    ui->OnClick_CloseRewards();
    EXPECT_FALSE(ui->RewardChestsPanel->IsActiveSelf());
}

TEST_F(TrophyScreen, AGameClosedInFrontOfTheRewardChestsOffersTheRestAtTheNextStart) {
    Build(3);
    ui->OnClick_Chest();
    ui->OnClick_RewardChest(1);
    const int afterOne = GameEconomy::Coin();

    // A new process on the same save folder.
    Engine::Reset();
    // The static state is dropped while the save folder stays, so what the next Build shows has to
    // come from the saved file.
    CommonUI::SaveSystem::ResetForTests();
    GameEconomy::ResetStatics();
    Trophy::ResetStatics();
    // Passes the stored number straight back, so that Build leaves the save as the first session
    // left it.
    Build(CommonUI::SaveSystem::GetInt("Trophy"));
    EXPECT_EQ(Trophy::CollectedTrophies(), 0) << "the trophies stay spent";
    EXPECT_FALSE(ui->isChestOpen);
    EXPECT_TRUE(ui->RewardChestsPanel->IsActiveSelf()) << "two rewards are still owed";
    EXPECT_EQ(ui->SelectedRewards(), 1);
    EXPECT_FALSE(ui->closeRewardsButton->IsActiveSelf());
    int opened = 0;
    for (auto& r : ui->RewardChests)
        opened += r->sprite == open;
    EXPECT_EQ(opened, 1);
    // Clicks all three although one was paid before the restart: that one adds nothing, and the
    // other two add 70 to 150 together.
    for (int i = 0; i < 3; ++i)
        ui->OnClick_RewardChest(i);
    const int paid = GameEconomy::Coin() - afterOne;
    EXPECT_GE(paid, 2 * 35);
    EXPECT_LE(paid, 2 * 75);
    ui->OnClick_CloseRewards();
    EXPECT_FALSE(ui->RewardChestsPanel->IsActiveSelf());

    Engine::Reset();
    CommonUI::SaveSystem::ResetForTests();
    Build(0);
    EXPECT_FALSE(ui->RewardChestsPanel->IsActiveSelf()) << "nothing owed any more";
}

TEST_F(TrophyScreen, RewardsCoverTheWholeRangeAndNothingElse) {
    // Ordered, so the first and last elements are the smallest and largest reward. 120 rounds of
    // three give 360 draws over the 41 amounts from 35 to 75; a click that paid nothing would
    // leave a 0 in front.
    std::set<int> seen;
    for (int round = 0; round < 120; ++round) {
        TearDown();
        SetUp();
        Build(3);
        ui->OnClick_Chest();
        for (int i = 0; i < 3; ++i) {
            const int before = GameEconomy::Coin();
            ui->OnClick_RewardChest(i);
            seen.insert(GameEconomy::Coin() - before);
        }
    }
    EXPECT_EQ(*seen.begin(), 35);
    EXPECT_EQ(*seen.rbegin(), 75);
}

} // namespace
