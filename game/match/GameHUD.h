#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

namespace Vantoro {

/// A minimal won/lost panel that stops game time when it shows. Starting it puts the game back to
/// normal speed, which a reloaded start scene relies on after a stopped or slowed run.
class GameHUD : public engine::Component {
public:
    engine::Ref<engine::SceneObject> gameOverPanel;
    engine::Ref<engine::Text> gameOverTitleText;

    /// Titles the panel and shows it one second of game time later.
    void OnGameOver(bool didWon);
    void ShowGameOver();

    void OnStart() override;
};

} // namespace Vantoro
