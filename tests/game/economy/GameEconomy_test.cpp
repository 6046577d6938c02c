// The wallet: every write is saved and announced, also an unchanged one.
#include "game/economy/GameEconomy.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/SaveSystem.h"
#include "game/foundation/events/CurrencyChanged.h"
#include "support/EngineTest.h"

#include <string>
#include <vector>

using namespace engine;
using namespace Vantoro;
using CommonUI::Events::CurrencyChanged;

namespace {

std::vector<std::string> heard;
void Hear(const CurrencyChanged& c) {
    heard.push_back(c.type + " " + std::to_string(c.previusAmount) + "->" + std::to_string(c.currentAmount));
}

class Wallet : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Paths::SetPersistentDataPath(TempDir());
        GameEconomy::SetCoin(0);
        GameEconomy::SetGem(0);
        heard.clear();
        CommonUI::EventManager::AddListener<CurrencyChanged>(&Hear);
    }
    void TearDown() override {
        CommonUI::EventManager::RemoveEventListener<CurrencyChanged>(&Hear);
        EngineTest::TearDown();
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

} // namespace
