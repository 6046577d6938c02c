#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "game/foundation/events/CurrencyChanged.h"
#include "game/match/GameManager.h"

#include <string>

namespace Vantoro {

/// Writes the life of a run to the analytics log: "level_start", "level_won", "level_lost" (with its
/// cause), "revive" and "purchase" (a balance that went down); the ad manager adds "ad_shown" and
/// "ad_failed". Sits in the start scene beside the match controller.
class GameAnalytics : public engine::Component {
public:
    static void LogAdShown(const std::string& kind);
    /// `during` is "load" or "show".
    static void LogAdFailed(const std::string& kind, const std::string& during, const std::string& message);
    static void LogAdReward(const std::string& reward, int amount);
    /// `item` may be empty when the spender does not say what was bought.
    static void LogPurchase(const std::string& item, const std::string& currency, int price, int balance);

    void OnStart() override;
    void OnDestroy() override;

    void Handle_OnGameHasStarted();
    void Handle_OnPlayerHasGoaled();
    void Handle_OnBallOutOfPlayZone();
    void Handle_OnPlayerHitAnEnemy();
    void Handle_OnPlayerHitAnObstacle();
    void Handle_OnBallHasNoOwnerForTooLong();
    void Handle_OnPlayerRevived();
    void Handle_CurrencyChanged(const CommonUI::Events::CurrencyChanged& change);

private:
    void Lost(const char* cause);
    /// The league's level number, 0 when no league is loaded.
    static int Level();
    engine::Ref<GameManager> _gameManager;
};

} // namespace Vantoro
