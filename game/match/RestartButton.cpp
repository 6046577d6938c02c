/*
 * Forwards the button's action to the static LevelSystem::Restart, and registers it with
 * reflection under the name Restart.
 */
#include "game/match/RestartButton.h"

#include "engine/scene/Reflect.h"
#include "game/match/LevelSystem.h"

namespace Vantoro {

void RestartButton::Restart() {
    LevelSystem::Restart();
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::RestartButton) {
    type.Operation("Restart", &Vantoro::RestartButton::Restart);
}
