#include "game/economy/Trophy.h"

#include "engine/scene/Reflect.h"
#include "game/economy/GameEconomy.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/SaveSystem.h"
#include "game/match/LeagueSystem.h"

namespace Vantoro {

void Trophy::Save() {
    CommonUI::SaveSystem::SetInt(SaveKeys::Trophy, trophies);
}

// Each load of the start scene begins a run; a trophy taken in a run that was lost is not counted.
void Trophy::OnCreate() {
    trophies = CommonUI::SaveSystem::GetInt(SaveKeys::Trophy);
    if (trophies < 0) trophies = 0; // a damaged or hand-edited count
    _isTrophyCallected = false;
}

void Trophy::OnEnable() {
    LeagueSystem::LevelEnded.Add(this, &Trophy::Handle_LevelEnded);
}

void Trophy::OnDisable() {
    LeagueSystem::LevelEnded.Remove(this, &Trophy::Handle_LevelEnded);
}

void Trophy::OnStart() {
    OnTrophyNumberChanged.Invoke();
}

void Trophy::Handle_LevelEnded() {
    if (!_isTrophyCallected) return;
    _isTrophyCallected = false; // counted once, not again at every later win
    trophies = GameEconomy::CappedSum(trophies, 1);
    Save();
    OnTrophyNumberChanged.Invoke();
}

void Trophy::ChestOpened() {
    trophies = 0;
    Save();
    OnTrophyNumberChanged.Invoke();
}

void Trophy::ResetStatics() {
    OnTrophyNumberChanged.Clear();
    trophies = 0;
    _isTrophyCallected = false;
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::Trophy) {
    type.Operation("Handle_LevelEnded", &Vantoro::Trophy::Handle_LevelEnded);
}
