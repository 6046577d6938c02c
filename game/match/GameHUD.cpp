/*
 * Runs the end-of-match panel: OnGameOver writes the title and schedules ShowGameOver by name,
 * which stops time and opens the panel. The time scale is global, so the stop lasts until
 * something sets it again, as OnStart does.
 */
#include "game/match/GameHUD.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Reflect.h"

namespace Vantoro {

void GameHUD::OnStart() {
    engine::Time::SetTimeScale(1);
}

void GameHUD::OnGameOver(bool didWon) {
    if (gameOverTitleText)
        gameOverTitleText->SetText(didWon ? "You Won!" : "You Lost!");
    else
        engine::Log::Warning("GameHUD: no game-over title label");
    // The delay counts game time: at a scale of 0.5 the panel comes after two real seconds.
    Invoke("ShowGameOver", 1.0f);
}

void GameHUD::ShowGameOver() {
    engine::Time::SetTimeScale(0);
    if (gameOverPanel)
        gameOverPanel->SetActive(true);
    else
        engine::Log::Warning("GameHUD: no game-over panel to show");
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::GameHUD) {
    using Vantoro::GameHUD;
    type.Field("gameOverPanel", &GameHUD::gameOverPanel);
    type.Field("gameOverTitleText", &GameHUD::gameOverTitleText);
    type.Operation("OnGameOver", &GameHUD::OnGameOver);
    type.Operation("ShowGameOver", &GameHUD::ShowGameOver);
}
