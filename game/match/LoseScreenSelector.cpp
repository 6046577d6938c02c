/*
 * Switches between four message objects according to how the match was lost. OnStart registers one
 * handler for each kind of loss with the match controller, all handlers end in Show, and OnDisable
 * takes the registrations back.
 */
#include "game/match/LoseScreenSelector.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"
#include "game/match/GameManager.h"

namespace Vantoro {

void LoseScreenSelector::OnStart() {
    GameManager* gm = GameManager::Instance();
    ENGINE_REQUIRE(gm, Warning, "LoseScreenSelector: no match controller to follow");
    gm->onPlayerHitAnEnemy.Add(this, &LoseScreenSelector::ShowHitScreen);
    gm->onPlayerHitAnObstacle.Add(this, &LoseScreenSelector::ShowObstacleScreen);
    gm->onBallOutOfPlayZone.Add(this, &LoseScreenSelector::ShowOutOfPlayScreen);
    gm->onBallHasNoOwnerForTooLong.Add(this, &LoseScreenSelector::ShowNoOwnerScreen);
    // Remembered so that OnDisable removes the handlers from the controller that got them,
    // whatever Instance() returns by then.
    _listenedTo = gm;
}

void LoseScreenSelector::OnDisable() {
    GameManager* gm = _listenedTo.Get();
    if (!gm) return;
    gm->onPlayerHitAnEnemy.Remove(this, &LoseScreenSelector::ShowHitScreen);
    gm->onPlayerHitAnObstacle.Remove(this, &LoseScreenSelector::ShowObstacleScreen);
    gm->onBallOutOfPlayZone.Remove(this, &LoseScreenSelector::ShowOutOfPlayScreen);
    gm->onBallHasNoOwnerForTooLong.Remove(this, &LoseScreenSelector::ShowNoOwnerScreen);
    _listenedTo.Reset();
}

// The choice is made by address, so the argument must be one of the four members itself; a copy
// would match none and turn every screen off.
void LoseScreenSelector::Show(const engine::Ref<engine::SceneObject>& screen) {
    for (const auto* s : {&hitScreen, &outOfPlayScreen, &noOwnerScreen, &obstacleScreen})
        if (*s) (*s)->SetActive(s == &screen);
    // By now the other screens are already off, so an unset one leaves no message showing.
    if (!screen) engine::Log::Warning("LoseScreenSelector: no screen for this loss");
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::LoseScreenSelector) {
    using Vantoro::LoseScreenSelector;
    type.Field("hitScreen", &LoseScreenSelector::hitScreen);
    type.Field("outOfPlayScreen", &LoseScreenSelector::outOfPlayScreen);
    type.Field("noOwnerScreen", &LoseScreenSelector::noOwnerScreen);
    type.Field("obstacleScreen", &LoseScreenSelector::obstacleScreen);
    type.Operation("ShowHitScreen", &LoseScreenSelector::ShowHitScreen);
    type.Operation("ShowOutOfPlayScreen", &LoseScreenSelector::ShowOutOfPlayScreen);
    type.Operation("ShowNoOwnerScreen", &LoseScreenSelector::ShowNoOwnerScreen);
    type.Operation("ShowObstacleScreen", &LoseScreenSelector::ShowObstacleScreen);
}
