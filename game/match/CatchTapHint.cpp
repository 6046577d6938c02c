/*
 * Shows the hint once the match has started, while it is not over and the object tagged Player has
 * an enabled movement in the Ready state. OnStart subscribes to the start event, OnUpdate works
 * out the visibility afresh, and OnDestroy unsubscribes from the manager remembered in _match.
 */
#include "game/match/CatchTapHint.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "game/match/GameManager.h"
#include "game/player/PlayerMovement.h"

namespace Vantoro {

void CatchTapHint::OnStart() {
    if (auto* gm = GameManager::Instance()) {
        gm->onGameHasStarted.Add(this, &CatchTapHint::Started);
        _match = gm;
    }
    if (hint) hint->SetActive(false);
}

void CatchTapHint::OnUpdate() {
    if (!hint) return;
    const GameManager* gm = _match.Get();
    bool show = false;
    if (_started && gm && !gm->isGameOver)
        if (engine::SceneObject* carrier = engine::World::Get().FindWithTag("Player"))
            if (const auto* movement = carrier->GetComponent<PlayerMovement>())
                show = movement->IsEnabled() && movement->State() == PlayerMovement::PlayerState::Ready;
    // Calls SetActive only when the state changes.
    if (hint->IsActiveSelf() != show) hint->SetActive(show);
}

void CatchTapHint::OnDestroy() {
    if (auto* gm = _match.Get()) gm->onGameHasStarted.Remove(this, &CatchTapHint::Started);
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::CatchTapHint) {
    type.Field("hint", &Vantoro::CatchTapHint::hint);
}
