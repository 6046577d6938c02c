#include "game/match/MatchInfoLabels.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "game/match/GameManager.h"
#include "game/match/LeagueSystem.h"

#include <string>

namespace Vantoro {

void MatchInfoLabels::OnUpdate() {
    // Rewrite only on change: a text change relays out its widget.
    if (levelLabel) {
        // Looked up once (it sits in the menu, hidden during play): a search walks the whole world.
        if (!_league) _league = engine::FindObjectOfType<LeagueSystem>(true);
        LeagueSystem* league = _league.Get();
        const int level = league ? league->LevelNumber() : 0;
        if (level != _shownLevel && level > 0) {
            _shownLevel = level;
            levelLabel->SetText("LEVEL " + std::to_string(level));
        }
    }
    if (coinLabel) {
        auto* gm = GameManager::Instance();
        const int coins = gm ? gm->MatchCoinAmount : 0;
        if (coins != _shownCoins) {
            _shownCoins = coins;
            coinLabel->SetText(std::to_string(coins));
        }
    }
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::MatchInfoLabels) {
    using Vantoro::MatchInfoLabels;
    type.Field("levelLabel", &MatchInfoLabels::levelLabel);
    type.Field("coinLabel", &MatchInfoLabels::coinLabel);
}
