/*
 * Turns what happens in a match into named analytics events with their parameters. The static Log
 * functions need no instance, so other classes call them directly; the component itself subscribes
 * in OnStart() to the match controller and to currency changes. The four ways of losing meet in
 * Lost(), and a balance that falls ends in LogPurchase(). OnDestroy() undoes the subscriptions of
 * OnStart(), so an event added to one belongs in the other too.
 */
#include "game/services/GameAnalytics.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "engine/services/AnalyticsClient.h"
#include "game/foundation/EventManager.h"
#include "game/match/LeagueSystem.h"

#include <nlohmann/json.hpp>

namespace Vantoro {

using CommonUI::Events::CurrencyChanged;
using engine::AnalyticsClient;

void GameAnalytics::LogAdShown(const std::string& kind) {
    AnalyticsClient::LogEvent("ad_shown", {{"kind", kind}});
}

void GameAnalytics::LogAdFailed(const std::string& kind, const std::string& during,
                                const std::string& message) {
    AnalyticsClient::LogEvent("ad_failed", {{"kind", kind}, {"during", during}, {"error", message}});
}

// The amount counts in units of the reward: the coin button passes "coins" with 300 by default,
// the revive button "revive" with 1. Amounts can therefore be compared only within one reward.
void GameAnalytics::LogAdReward(const std::string& reward, int amount) {
    AnalyticsClient::LogEvent("ad_reward", {{"reward", reward}, {"amount", amount}, {"level", Level()}});
}

void GameAnalytics::LogPurchase(const std::string& item, const std::string& currency, int price,
                                int balance) {
    nlohmann::json params = {{"currency", currency}, {"price", price}, {"balance", balance}};
    // An unknown item leaves the key out of the event altogether, rather than sending it blank.
    if (!item.empty()) params["item"] = item;
    AnalyticsClient::LogEvent("purchase", params);
}

// Looks the league up anew for each event instead of keeping a reference, which lets the static
// LogAdReward() use it too.
int GameAnalytics::Level() {
    auto* league = engine::FindObjectOfType<LeagueSystem>();
    return league ? league->LevelNumber() : 0;
}

void GameAnalytics::OnStart() {
    // Subscribed before the check for a match controller, so that falling balances are logged in a
    // scene without one as well.
    CommonUI::EventManager::AddListener<CurrencyChanged>(this, &GameAnalytics::Handle_CurrencyChanged);
    _gameManager = GameManager::Instance();
    if (!_gameManager) return;
    _gameManager->onGameHasStarted.Add(this, &GameAnalytics::Handle_OnGameHasStarted);
    _gameManager->onPlayerHasGoaled.Add(this, &GameAnalytics::Handle_OnPlayerHasGoaled);
    _gameManager->onBallOutOfPlayZone.Add(this, &GameAnalytics::Handle_OnBallOutOfPlayZone);
    _gameManager->onPlayerHitAnEnemy.Add(this, &GameAnalytics::Handle_OnPlayerHitAnEnemy);
    _gameManager->onPlayerHitAnObstacle.Add(this, &GameAnalytics::Handle_OnPlayerHitAnObstacle);
    _gameManager->onBallHasNoOwnerForTooLong.Add(this, &GameAnalytics::Handle_OnBallHasNoOwnerForTooLong);
    _gameManager->onPlayerRevived.Add(this, &GameAnalytics::Handle_OnPlayerRevived);
}

void GameAnalytics::OnDestroy() {
    // Removed before the early return, since this listener was added whether or not there was a
    // match controller.
    CommonUI::EventManager::RemoveEventListener<CurrencyChanged>(this,
                                                                 &GameAnalytics::Handle_CurrencyChanged);
    if (!_gameManager) return;
    _gameManager->onGameHasStarted.RemoveAll(this);
    _gameManager->onPlayerHasGoaled.RemoveAll(this);
    _gameManager->onBallOutOfPlayZone.RemoveAll(this);
    _gameManager->onPlayerHitAnEnemy.RemoveAll(this);
    _gameManager->onPlayerHitAnObstacle.RemoveAll(this);
    _gameManager->onBallHasNoOwnerForTooLong.RemoveAll(this);
    _gameManager->onPlayerRevived.RemoveAll(this);
}

void GameAnalytics::Handle_OnGameHasStarted() {
    AnalyticsClient::LogEvent("level_start", {{"level", Level()}});
}

void GameAnalytics::Handle_OnPlayerHasGoaled() {
    // This handler is added only after OnStart() has found a match controller, and it is that
    // controller's own event that calls it, hence no null check here.
    AnalyticsClient::LogEvent("level_won", {{"level", Level()}, {"coins", _gameManager->MatchCoinAmount}});
}

// Writes one event name for every kind of defeat and tells them apart by the cause, so losses can
// be counted together or by cause. Without a match controller the coins are given as 0.
void GameAnalytics::Lost(const char* cause) {
    AnalyticsClient::LogEvent(
        "level_lost",
        {{"level", Level()}, {"cause", cause}, {"coins", _gameManager ? _gameManager->MatchCoinAmount : 0}});
}

void GameAnalytics::Handle_OnBallOutOfPlayZone() {
    // The cause strings end up in the logged data: changing one splits its counts into an old and
    // a new name.
    Lost("BallOutOfPlayZone");
}
void GameAnalytics::Handle_OnPlayerHitAnEnemy() {
    Lost("PlayerHitEnemy");
}
void GameAnalytics::Handle_OnPlayerHitAnObstacle() {
    Lost("PlayerHitObstacle");
}
void GameAnalytics::Handle_OnBallHasNoOwnerForTooLong() {
    Lost("BallWithoutAnOwner");
}

void GameAnalytics::Handle_OnPlayerRevived() {
    AnalyticsClient::LogEvent("revive", {{"level", Level()}, {"coins", _gameManager->MatchCoinAmount}});
}

// Treats a fall in a balance as a purchase: from 500 to 380 logs a price of 120 and a balance of
// 380. A rise or an unchanged balance logs nothing. The event does not tell what was bought, so
// the item stays empty.
void GameAnalytics::Handle_CurrencyChanged(const CurrencyChanged& change) {
    if (change.currentAmount >= change.previusAmount) return;
    LogPurchase("", change.type, change.previusAmount - change.currentAmount, change.currentAmount);
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::GameAnalytics) {}
