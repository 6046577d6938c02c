/*
 * Switches between the mode's panels and writes the ball counter. The won, lost and out-of-balls
 * calls all go through Show, which hides everything, the HUD included, before it activates one
 * panel. GameManager finds this object through the shared instance claimed in OnCreate. Panels and
 * text are optional, and an unset one is skipped.
 */
#include "game/prototypes/explosive/UIManager.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

#include <fmt/format.h>

namespace ExplosiveShootBall {

void UIManager::OnCreate() {
    // A later manager gives way to a live one by destroying its whole object, not just this
    // component.
    if (instance && instance.Get() != this && !instance->IsDestroying()) {
        engine::Destroy(&sceneObject());
        return;
    }
    instance = this;
}

void UIManager::UpdateBallCounter(float count) {
    // The general format drops the empty decimals of the float, so 3.0 reads "3".
    if (_ballCounterText) _ballCounterText->SetText(fmt::format("{:g}", count));
}

void UIManager::DisableAllPanels() {
    // The list holds the addresses of the members, so the loop works on the references themselves
    // without copying them.
    for (auto* panel : {&lostPanel, &wonPanel, &outOfBallsPanel, &hud})
        if (*panel) (*panel)->SetActive(false);
}

void UIManager::Show(const engine::Ref<engine::SceneObject>& panel) {
    // Hiding has to come first, since the panel about to be shown can be one of those hidden here.
    DisableAllPanels();
    if (panel) panel->SetActive(true);
}

void UIManager::PlayerLost() {
    Show(lostPanel);
}
void UIManager::PlayerOutOfBalls() {
    Show(outOfBallsPanel);
}
void UIManager::PlayerWon() {
    Show(wonPanel);
}

} // namespace ExplosiveShootBall

ENGINE_REFLECT(ExplosiveShootBall::UIManager) {
    using ExplosiveShootBall::UIManager;
    type.Field("lostPanel", &UIManager::lostPanel);
    type.Field("wonPanel", &UIManager::wonPanel);
    type.Field("outOfBallsPanel", &UIManager::outOfBallsPanel);
    type.Field("hud", &UIManager::hud);
    type.Field("_ballCounterText", &UIManager::_ballCounterText);
    type.Operation("UpdateBallCounter", &UIManager::UpdateBallCounter);
    type.Operation("DisableAllPanels", &UIManager::DisableAllPanels);
    type.Operation("PlayerLost", &UIManager::PlayerLost);
    type.Operation("PlayerOutOfBalls", &UIManager::PlayerOutOfBalls);
    type.Operation("PlayerWon", &UIManager::PlayerWon);
}
