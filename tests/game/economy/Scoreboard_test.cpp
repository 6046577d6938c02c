// The level-end board: the match's coins and the factor, written as the player reads them.
#include "engine/ui/Text.h"
#include "game/economy/CoinMultiplier.h"
#include "game/economy/GameEconomy.h"
#include "game/economy/ScoreSystem.h"
#include "game/economy/Scoreboard.h"
#include "game/foundation/SaveSystem.h"
#include "game/match/GameManager.h"
#include "support/EngineTest.h"
#include "support/MatchShell.h"

using namespace engine;
using namespace Vantoro;

namespace {

// Factors are first checked as plain text, then the whole board is checked on a win panel. The
// board fills its labels when the panel is activated, taking the coins from the match controller
// and the factor from the CoinMultiplier. The tests therefore set up coins, score records and
// wallet first and activate the panel last.
TEST(ScoreboardFormat, WholeFactorsShowWithoutDecimals) {
    struct Case {
        float factor;
        const char* text;
    } cases[] = {{1, "1"}, {3, "3"}, {5, "5"}, {0, "0"}, {2.5f, "2.5"}, {1.25f, "1.25"}, {12, "12"}};
    for (const auto& c : cases)
        EXPECT_EQ(Scoreboard::FormatFactor(c.factor), c.text) << c.factor;
}

class Board : public testing_support::EngineTest {
protected:
    Text *coins = nullptr, *factor = nullptr;
    SceneObject* panel = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        Paths::SetPersistentDataPath(TempDir());
        coins = SceneObject::Create("Coins")->AddComponent<Text>();
        factor = SceneObject::Create("Factor")->AddComponent<Text>();
        // The dash marks a label nobody has written to, so a test can tell an untouched label from
        // one showing a number.
        coins->text = factor->text = "-";
        panel = SceneObject::Create("Win Panel");
        // The panel is switched off before the board is added, which holds back the filling until
        // a test activates it.
        panel->SetActive(false);
        auto* board = panel->AddComponent<Scoreboard>();
        board->coinLabel = coins;
        board->coinMultiplierLabel = factor;
    }
    void TearDown() override { EngineTest::TearDown(); }
};

TEST_F(Board, ShowsTheMatchCoinsAndTheReachedFactorWhenShown) {
    auto* gm = testing_support::MakeMatchController();
    SceneObject::Create("Coin Multiplier")->AddComponent<CoinMultiplier>();
    RunFrames(1);
    gm->MatchCoinAmount = 27;
    // The factor follows the number of scored events, and 25 of them reach 3. The coin label shows
    // 27, so it comes from the match's own count and not from the score records.
    for (int i = 0; i < 25; ++i)
        ScoreSystem::AddScore(ScoreData(ScoreType::Pass));
    panel->SetActive(true);
    EXPECT_EQ(coins->text, "27");
    EXPECT_EQ(factor->text, "3");
}

TEST_F(Board, TellsWhatTheWalletGainedInTheRunPayoutIncluded) {
    auto* gain = SceneObject::Create("Gain")->AddComponent<Text>();
    panel->GetComponent<Scoreboard>()->walletGainLabel = gain;
    GameEconomy::SetCoin(500);
    auto* gm = testing_support::MakeMatchController();
    SceneObject::Create("Coin Multiplier")->AddComponent<CoinMultiplier>();
    RunFrames(1);
    // The run starts after the wallet was set to 500, so those coins count as held before and stay
    // out of the gain.
    gm->StartGame();
    for (int i = 0; i < 13; ++i) { // 13 coins: factor 2
        GameEconomy::AddCoin(1);
        ++gm->MatchCoinAmount;
        ScoreSystem::AddScore(ScoreData(ScoreType::Coin));
    }
    gm->PlayerGoaled();
    panel->SetActive(true);
    EXPECT_EQ(coins->text, "13");
    EXPECT_EQ(factor->text, "2");
    // The 39 is made of the 13 coins added one by one and the payout of 13 × 2 = 26.
    EXPECT_EQ(gain->text, "+39 COINS TO YOUR WALLET");
}

TEST_F(Board, WithoutControllerOrMultiplierTheLabelsStayAsAuthored) {
    panel->SetActive(true);
    EXPECT_EQ(coins->text, "-");
    EXPECT_EQ(factor->text, "-");
}

} // namespace
