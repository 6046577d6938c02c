#include "game/foundation/GameStatics.h"

#include "engine/app/Context.h"
#include "game/economy/ScoreSystem.h"
#include "game/foundation/SaveSystem.h"
#include "game/match/LeagueSystem.h"
#include "game/presentation/CameraShake.h"

namespace Vantoro {

void ResetGameStatics() {
    CommonUI::SaveSystem::ResetForTests();
    ScoreSystem::ResetScore();
    LeagueSystem::ResetStatics();
    CameraShake::ResetStatics();
}

namespace {
// The game hands the engine its reset once, before main: every context made from then on starts
// the game from scratch.
[[maybe_unused]] const bool g_installed = (engine::Context::SetGameReset(&ResetGameStatics), true);
} // namespace

} // namespace Vantoro
