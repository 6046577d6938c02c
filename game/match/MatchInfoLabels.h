#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace Vantoro {

class LeagueSystem;

/// The HUD's level number and the coins picked up in this run.
class MatchInfoLabels : public engine::Component {
public:
    engine::Ref<engine::Text> levelLabel;
    engine::Ref<engine::Text> coinLabel;

    void OnUpdate() override;

private:
    engine::Ref<LeagueSystem> _league;
    int _shownLevel = -1;
    int _shownCoins = -1;
};

} // namespace Vantoro
