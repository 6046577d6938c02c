/*
 * Gathers the resets of the game's process-wide state in one function and hands that function to
 * the engine during static initialisation. Statics outlive the scene objects of a run, so whatever
 * is left out of the list carries its old value into the next run unless something else resets it.
 */
#include "game/foundation/GameStatics.h"

#include "engine/app/Context.h"
#include "game/devtools/DeveloperOnly.h"
#include "game/economy/GameEconomy.h"
#include "game/economy/ScoreSystem.h"
#include "game/economy/Trophy.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/SaveSystem.h"
#include "game/match/GenericPopup.h"
#include "game/match/LeagueSystem.h"
#include "game/match/LevelSystem.h"
#include "game/npc/GoalKeeperStateMachine.h"
#include "game/player/Ball.h"
#include "game/presentation/CameraShake.h"
#include "game/prototypes/explosive/GameManager.h"
#include "game/prototypes/explosive/UIManager.h"
#include "game/prototypes/realistic/GameManager.h"
#include "game/prototypes/sandbox/ExplosiveShoot.h"
#include "game/services/Reviver.h"
#include "game/settings/GameSettings.h"
#include "game/skins/SkinDataSaver.h"
#include "game/skins/SkinManager.h"

namespace Vantoro {

void ResetGameStatics() {
    CommonUI::SaveSystem::ResetForTests();
    ScoreSystem::ResetScore();
    LeagueSystem::ResetStatics();
    CameraShake::ResetStatics();
    GameEconomy::ResetStatics();
    Trophy::ResetStatics();
    GoalKeeper::GoalKeeperStateMachine::ResetInstance();
    // These three singletons are reset by assigning an empty value in place, so that the next run
    // does not start out with the last run's instance.
    ExplosiveShootBall::GameManager::instance = {};
    ExplosiveShootBall::UIManager::instance = {};
    RealisticShootBall::GameManager::instance = {};
    ExplosiveShoot::ResetEvents();
    Reviver::ResetStatics();
    SkinManager::ResetStatics();
    SkinDataSaver::ResetStatics();
    GenericPopup::ResetInstance();
    GameSettings::ResetForTests();
    DeveloperOnly::developerMode = false;
    // Listeners of the last run's objects must not hear this run's events.
    CommonUI::EventManager::RemoveAllEvents();
    // These listener lists are separate from EventManager's table: RemoveAllEvents does not reach
    // them, so each has to be cleared by name.
    ScoreSystem::scoreChanged.Clear();
    LevelSystem::SceneLoadedAsync.Clear();
    Ball::onBallChangeOwner.Clear();
    Ball::onBallShot.Clear();
}

namespace {
// The game hands the engine its reset once, before main: every context made from then on starts
// the game from scratch.
[[maybe_unused]] const bool g_installed = (engine::Context::SetGameReset(&ResetGameStatics), true);
} // namespace

} // namespace Vantoro
