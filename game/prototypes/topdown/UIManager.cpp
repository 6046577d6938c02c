/*
 * Writes the score and shows the lose panel when the GameManager asks for it through the shared
 * instance. Either scene reference may be unset, and then that part of the screen is left alone.
 */
#include "game/prototypes/topdown/UIManager.h"

#include "engine/core/Mathf.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "game/foundation/Logger.h"

#include <fmt/format.h>

namespace TopDownShootBall {

void UIManager::OnCreate() {
    if (_instance && _instance.Get() != this)
        engine::Destroy(&sceneObject());
    else
        _instance = this;
}

void UIManager::UpdateScoreCounter(float count) {
    // Called every frame, so it goes through the switchable logger rather than the engine log.
    CommonUI::Logger::Log("called");
    // Rounded to a whole number, so 150.0f is shown as 150.
    if (_scoreText) _scoreText->SetText(fmt::format("{}", engine::Mathf::RoundToInt(count)));
}

void UIManager::PlayerLost() {
    if (lostPanel) lostPanel->SetActive(true);
}

} // namespace TopDownShootBall

ENGINE_REFLECT(TopDownShootBall::UIManager) {
    using TopDownShootBall::UIManager;
    type.Field("lostPanel", &UIManager::lostPanel);
    type.Field("_scoreText", &UIManager::_scoreText);
}
