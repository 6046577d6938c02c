// The wallet: every write is saved and announced, also an unchanged one; the saved balances are
// read before anything is written; the displayer shows and reloads them.
#include "game/economy/CoinMultiplier.h"
#include "game/economy/CurrencyDisplayer.h"
#include "game/economy/GameEconomy.h"
#include "game/economy/ScoreSystem.h"
#include "game/economy/UICoinSetter.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/SaveSystem.h"
#include "game/foundation/events/CurrencyChanged.h"
#include "support/EngineTest.h"
#include "support/MatchShell.h"

#include <limits>
#include <string>
#include <vector>

using namespace engine;
using namespace Vantoro;
using CommonUI::Events::CurrencyChanged;

namespace {

// Checks the coin and gem balances along three routes: the values held in memory, the save store
// and the CurrencyChanged events. Hear turns each event into a string in this list, which lives
// outside the fixture because a plain function is registered as the listener. Tests write through
// GameEconomy or straight into the store, and some then drop the in-memory state to imitate a
// restart and read again. Displayers built by MakeDisplayer listen to the same events and reload
// the balances when they are created.
std::vector<std::string> heard;
void Hear(const CurrencyChanged& c) {
    heard.push_back(c.type + " " + std::to_string(c.previusAmount) + "->" + std::to_string(c.currentAmount));
}

class Wallet : public testing_support::EngineTest {
protected:
    std::string dataDir;
    void SetUp() override {
        EngineTest::SetUp();
        dataDir = TempDir();
        Paths::SetPersistentDataPath(dataDir);
        CommonUI::SaveSystem::ResetForTests();
        heard.clear();
        CommonUI::EventManager::AddListener<CurrencyChanged>(&Hear);
    }
    void TearDown() override {
        // Removed by the same function pointer that SetUp added, while the engine still stands.
        CommonUI::EventManager::RemoveEventListener<CurrencyChanged>(&Hear);
        EngineTest::TearDown();
    }
    /// What an earlier session left in the data folder; then the program starts again.
    void SavedBefore(int coins, int gems) {
        // Writes past the wallet, then forgets both the store's memory and the wallet's values, so
        // that the next read has to come from the file. Clearing the list keeps the preparation
        // out of the expected events.
        CommonUI::SaveSystem::SetInt("GameEconomy", coins);
        CommonUI::SaveSystem::SetInt("GameEconomy_gem", gems);
        CommonUI::SaveSystem::ResetForTests();
        GameEconomy::ResetStatics();
        heard.clear();
    }
    static CurrencyDisplayer* MakeDisplayer(Text** coins = nullptr, Text** gems = nullptr) {
        auto* o = SceneObject::Create("Wallet");
        auto* c = SceneObject::Create("Coins")->AddComponent<Text>();
        auto* g = SceneObject::Create("Gems")->AddComponent<Text>();
        // A text that no balance can produce, so a later "0" proves that the displayer wrote it.
        c->SetText("-");
        g->SetText("-");
        if (coins) *coins = c;
        if (gems) *gems = g;
        // Labels are wired before creation, as a scene file does.
        o->SetActive(false);
        auto* d = o->AddComponent<CurrencyDisplayer>();
        d->CoinsText = c;
        d->GemsText = g;
        o->SetActive(true);
        return d;
    }
};

TEST_F(Wallet, WritesSaveAndAnnounceEachBalance) {
    GameEconomy::SetCoin(100);
    GameEconomy::SetCoin(120);
    GameEconomy::SetCoin(120);
    GameEconomy::SetGem(7);
    EXPECT_EQ(heard, (std::vector<std::string>{"Coin 0->100", "Coin 100->120", "Coin 120->120", "Gem 0->7"}));
    EXPECT_EQ(CommonUI::SaveSystem::GetInt("GameEconomy"), 120);
    EXPECT_EQ(CommonUI::SaveSystem::GetInt("GameEconomy_gem"), 7);
    CommonUI::SaveSystem::ResetForTests(); // as a new process: the file holds the balances
    EXPECT_EQ(CommonUI::SaveSystem::GetInt("GameEconomy"), 120);
    EXPECT_EQ(GameEconomy::Coin(), 120);
}

// The old fault: with no displayer in the scene the wallet read 0, and the first write replaced the
// saved balance.
TEST_F(Wallet, AWriteBeforeAnyDisplayKeepsTheSavedBalance) {
    SavedBefore(500, 9);
    GameEconomy::AddCoin(3);
    // An old amount of 500 shows that the saved balance was read before the write; an unread
    // wallet would report 0->3.
    EXPECT_EQ(heard, (std::vector<std::string>{"Coin 500->503"}));
    GameEconomy::SetGem(GameEconomy::Gem() + 1);
    CommonUI::SaveSystem::ResetForTests();
    EXPECT_EQ(CommonUI::SaveSystem::GetInt("GameEconomy"), 503);
    EXPECT_EQ(CommonUI::SaveSystem::GetInt("GameEconomy_gem"), 10);
}

TEST_F(Wallet, ASavedBalanceSurvivesAWonLevelAndGrowsByItsCoinsTimesTheFactor) {
    SavedBefore(500, 0);
    auto* gm = testing_support::MakeMatchController();
    SceneObject::Create("Coin Multiplier")->AddComponent<CoinMultiplier>();
    ScoreSystem::ResetScore();
    RunFrames(1);
    gm->StartGame();
    for (int i = 0; i < 13; ++i) { // 13 coins: 13 scoring events, factor 2
        GameEconomy::AddCoin(1);
        ++gm->MatchCoinAmount;
        ScoreSystem::AddScore(ScoreData(ScoreType::Coin));
    }
    gm->PlayerGoaled();
    CommonUI::SaveSystem::ResetForTests();
    // Thirteen events pass the first quarter of the bar, 12.5 of 50, so the factor is 2. The level
    // ends with 500 saved, 13 picked up and 26 paid: 539.
    EXPECT_EQ(CommonUI::SaveSystem::GetInt("GameEconomy"), 500 + 13 + 2 * 13);
}

TEST_F(Wallet, AdditionsStopAtTheEdgesOfTheRangeInsteadOfWrapping) {
    constexpr int top = std::numeric_limits<int>::max();
    constexpr int bottom = std::numeric_limits<int>::min();
    struct Case {
        int balance;
        // The amount is 64 bits wide, so the sum itself must not overflow before it is capped: the
        // largest amount added to the largest balance still gives top. In the second case the true
        // sum lies 35 above top.
        std::int64_t amount;
        int expected;
    } cases[] = {
        {100, 75, 175},
        {top - 40, 75, top},
        {top, 1, top},
        {top, std::numeric_limits<std::int64_t>::max(), top},
        {5, -80, -75}, // no floor of its own: spending is the buyer's check
        {bottom + 1, -2, bottom},
        {bottom, std::numeric_limits<std::int64_t>::min(), bottom},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " + " + std::to_string(c.amount));
        EXPECT_EQ(GameEconomy::CappedSum(c.balance, c.amount), c.expected);
    }
    GameEconomy::SetCoin(top - 1);
    // The same limit through the wallet: one coin fits, the second is cut off.
    GameEconomy::AddCoin(2);
    EXPECT_EQ(CommonUI::SaveSystem::GetInt("GameEconomy"), top);
}

TEST_F(Wallet, TheDisplayerLoadsSavesAndShowsBothBalances) {
    Text* coins = nullptr;
    Text* gems = nullptr;
    MakeDisplayer(&coins, &gems);
    // Creating the displayer is enough to write both balances, which is why the keys exist and the
    // "-" is gone below.
    EXPECT_EQ(heard, (std::vector<std::string>{"Coin 0->0", "Gem 0->0"}))
        << "nothing saved: two full writes of 0";
    EXPECT_TRUE(CommonUI::SaveSystem::HasKey("GameEconomy"));
    EXPECT_TRUE(CommonUI::SaveSystem::HasKey("GameEconomy_gem"));
    EXPECT_EQ(coins->text, "0");

    GameEconomy::SetCoin(100);
    GameEconomy::SetCoin(120);
    EXPECT_EQ(heard.back(), "Coin 100->120");
    EXPECT_EQ(coins->text, "120");
    EXPECT_EQ(gems->text, "0");

    // A currency type that the labels do not show must leave both of them alone, whatever its
    // amount.
    CommonUI::EventManager::Broadcast(CurrencyChanged{1, 999, "Star"});
    EXPECT_EQ(coins->text, "120");
    EXPECT_EQ(gems->text, "0");
}

TEST_F(Wallet, EachNewDisplayerReloadsFromTheSaveStore) {
    GameEconomy::SetCoin(40);
    CommonUI::SaveSystem::SetInt("GameEconomy", 75); // written behind the wallet's back (the save tool)
    Text* coins = nullptr;
    // The wallet still holds 40 in memory here; creating the displayer replaces it with the stored
    // 75.
    MakeDisplayer(&coins);
    EXPECT_EQ(GameEconomy::Coin(), 75);
    EXPECT_EQ(coins->text, "75");
}

TEST_F(Wallet, ADestroyedDisplayerNoLongerListens) {
    Text* coins = nullptr;
    auto* d = MakeDisplayer(&coins);
    Destroy(&d->sceneObject());
    // The destruction completes with this frame, and the listener goes with it. The labels are
    // separate objects, so the coin label is still there to be read afterwards.
    RunFrames(1);
    const auto listeners = CommonUI::EventManager::GetListenersOfEvent<CurrencyChanged>();
    ASSERT_TRUE(listeners.has_value());
    EXPECT_EQ(listeners->size(), 1u) << "only the test's own listener is left";
    GameEconomy::SetCoin(5);
    EXPECT_EQ(coins->text, "0");
}

TEST_F(Wallet, TheMatchCoinLabelTakesTheRunsCoinsWhenShown) {
    auto* gm = testing_support::MakeMatchController();
    auto* o = SceneObject::Create("Match Coins");
    auto* label = o->AddComponent<Text>();
    o->AddComponent<UICoinSetter>();
    gm->MatchCoinAmount = 12;
    // The label takes the count when its object becomes active, so the object is switched off and
    // on after the amount is set.
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(label->text, "12");
}

} // namespace
