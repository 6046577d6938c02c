// The score bar's multiplier: one charge per scoring event, a factor from 1 to 5 at each quarter, and
// the goal paying the run's coins again times the factor.
#include "game/economy/CoinMultiplier.h"
#include "game/economy/GameEconomy.h"
#include "game/economy/ScoreSystem.h"
#include "game/foundation/SaveSystem.h"
#include "game/match/GameManager.h"
#include "support/EngineTest.h"
#include "support/MatchShell.h"

#include <limits>
#include <vector>

using namespace engine;
using namespace Vantoro;

namespace {

// Drives a match through score events, coin pick-ups and goals, and checks what the multiplier
// charges and what the goal pays. SetUp puts 100 coins in the wallet, then builds the match
// controller and the multiplier, and both of the multiplier's events are recorded in vectors.
// Payout tests call StartGame, score, then PlayerGoaled, and read the wallet. Table-driven tests
// rebuild the whole fixture between cases, because wallet, charge and match are shared state.
class ScoreBarMultiplier : public testing_support::EngineTest {
protected:
    GameManager* gm = nullptr;
    CoinMultiplier* multiplier = nullptr;
    std::vector<float> charges;
    std::vector<std::pair<float, float>> inits;

    void SetUp() override {
        EngineTest::SetUp();
        Paths::SetPersistentDataPath(TempDir());
        GameEconomy::SetCoin(100);
        gm = testing_support::MakeMatchController();
        multiplier = SceneObject::Create("Coin Multiplier")->AddComponent<CoinMultiplier>();
        multiplier->onScoreBarChargeUpdate.listeners.AddListener(
            this,
            std::function<void(const Value&)>([this](const Value& v) { charges.push_back(*v.AsFloat()); }));
        multiplier->onsScoreBarInitialization.listeners.AddListener(
            this, std::function<void(float, float)>([this](float m, float c) { inits.emplace_back(m, c); }));
        // The multiplier announces the empty bar in this first frame, so both listeners have to be
        // attached before it runs.
        RunFrames(1);
    }
    void TearDown() override { EngineTest::TearDown(); }
    void Score(int times, ScoreType type = ScoreType::Pass) {
        for (int i = 0; i < times; ++i)
            ScoreSystem::AddScore(ScoreData(type));
    }
    // Repeats by hand the three effects of a picked-up coin: wallet, match count and one score
    // event. Each coin therefore also charges the bar by one.
    void PickUpCoins(int n) {
        for (int i = 0; i < n; ++i) {
            GameEconomy::SetCoin(GameEconomy::Coin() + 1);
            ++gm->MatchCoinAmount;
            ScoreSystem::AddScore(ScoreData(ScoreType::Coin));
        }
    }
};

TEST_F(ScoreBarMultiplier, StartAnnouncesTheEmptyBarAndTakesTheBalance) {
    ASSERT_EQ(inits.size(), 1u);
    EXPECT_EQ(inits[0], std::make_pair(50.0f, 0.0f));
    EXPECT_EQ(multiplier->CoinsAtStart(), 100);
    EXPECT_FLOAT_EQ(multiplier->CoinMultiplierFactor(), 1.0f);
}

TEST_F(ScoreBarMultiplier, EachQuarterOfTheBarRaisesTheFactorUpToFive) {
    struct Case {
        // A quarter of the 50-event bar is 12.5 events, so the factor steps at 13, 25, 38 and 50:
        // 37 lies below 37.5 and still gives 3. At 200 events the charge has gone on counting,
        // while the factor stays at 5.
        int events;
        float factor;
    } cases[] = {{0, 1}, {12, 1}, {13, 2}, {24, 2}, {25, 3}, {37, 3}, {38, 4}, {49, 4}, {50, 5}, {200, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.events);
        TearDown();
        // SetUp does not clear the recorded events, so without this a case would also count the
        // charges of the one before.
        charges.clear();
        inits.clear();
        SetUp();
        Score(c.events);
        EXPECT_FLOAT_EQ(multiplier->CoinMultiplierFactor(), c.factor);
        ASSERT_EQ(charges.size(), static_cast<size_t>(c.events));
        if (c.events) {
            EXPECT_FLOAT_EQ(charges.back(), static_cast<float>(c.events));
        }
    }
}

TEST_F(ScoreBarMultiplier, AGoalOfFiveHundredChargesAsMuchAsACoin) {
    Score(1, ScoreType::Goal);
    Score(1, ScoreType::Coin);
    EXPECT_EQ(charges, (std::vector<float>{1, 2}));
}

TEST_F(ScoreBarMultiplier, TheGoalPaysTheRunsCoinsTimesTheFactor) {
    struct Case {
        // Coins score too, so both columns fill the bar: 20 coins and 5 other events make 25,
        // factor 3, and the 20 coins are paid again as 60. The 20 already in the wallet stay,
        // giving 180.
        int coins;
        int otherEvents;
        int wallet;
    } cases[] = {
        {20, 5, 100 + 20 + 60}, // 25 events: factor 3
        {0, 50, 100},           // nothing picked up, nothing paid
        {7, 6, 100 + 7 + 14},   // 13 events: factor 2
        {3, 0, 100 + 3 + 3},    // factor 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wallet);
        TearDown();
        SetUp();
        gm->StartGame();
        PickUpCoins(c.coins);
        Score(c.otherEvents);
        gm->PlayerGoaled();
        EXPECT_EQ(GameEconomy::Coin(), c.wallet);
        EXPECT_EQ(CommonUI::SaveSystem::GetInt("GameEconomy"), c.wallet) << "the payout is saved";
    }
}

// Coins spent or earned in the menu are not the run's: a skin bought before the run must not be
// taken again from the payout, and a chest opened in the menu is not multiplied.
TEST_F(ScoreBarMultiplier, MenuSpendingAndEarningBeforeTheRunStayOutOfThePayout) {
    struct Case {
        const char* name;
        // Applied before StartGame, from which the run's gain is measured. Counted from the
        // initial 100 instead, the skin case would have a gain of 40 - 100 = -60 and lose 180 at
        // the goal.
        int menuChange;
        int wallet;
    } cases[] = {
        {"skin bought", -80, 100 - 80 + 20 + 60},
        {"reward chest", +50, 100 + 50 + 20 + 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        GameEconomy::SetCoin(GameEconomy::Coin() + c.menuChange);
        gm->StartGame();
        PickUpCoins(20);
        Score(5);
        gm->PlayerGoaled();
        EXPECT_EQ(GameEconomy::Coin(), c.wallet);
    }
}

TEST_F(ScoreBarMultiplier, ASecondMultiplierRemovesItsOwnComponent) {
    auto* other = SceneObject::Create("Other")->AddComponent<CoinMultiplier>();
    // The newcomer is marked for destruction while it is being added; the frame run below lets the
    // removal finish before events are scored.
    EXPECT_TRUE(other->IsDestroying());
    EXPECT_EQ(CoinMultiplier::instance(), multiplier);
    RunFrames(1);
    Score(13);
    EXPECT_FLOAT_EQ(multiplier->CoinMultiplierFactor(), 2.0f) << "only one counts the events";
}

TEST_F(ScoreBarMultiplier, DisabledItNeitherChargesNorPays) {
    multiplier->SetEnabled(false);
    EXPECT_FALSE(ScoreSystem::scoreChanged.Contains(multiplier, &CoinMultiplier::AddScoreToCoinMultiplier));
    PickUpCoins(4);
    gm->PlayerGoaled();
    EXPECT_FLOAT_EQ(multiplier->SuccessfulChallengesPassed(), 0.0f);
    EXPECT_EQ(GameEconomy::Coin(), 104);
}

// Near the top of the range the payout used to wrap the balance to a large negative number.
TEST_F(ScoreBarMultiplier, APayoutPastTheLargestBalanceStopsThere) {
    constexpr int top = std::numeric_limits<int>::max();
    gm->StartGame();
    // MatchCoinAmount stays 0 here, so the payout comes from the growth of the wallet since
    // StartGame: top - 110, times 5, which an int cannot hold.
    GameEconomy::SetCoin(top - 10); // the run "gained" nearly 2^31 coins
    Score(50);                      // factor 5
    gm->PlayerGoaled();
    EXPECT_EQ(GameEconomy::Coin(), top);
    EXPECT_EQ(CommonUI::SaveSystem::GetInt("GameEconomy"), top);
}

} // namespace
