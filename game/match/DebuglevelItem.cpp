/*
 * Turns a click on a developer level button into a level request: the number goes to LeagueSystem,
 * then the first scene is reloaded.
 */
#include "game/match/DebuglevelItem.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"
#include "game/match/LeagueSystem.h"
#include "game/match/LevelSystem.h"

namespace Vantoro {

void DebuglevelItem::Handle_OnClick() {
    engine::Log::Infof("Developer level {} picked", levelNumber);
    // Stored before the reload is asked for; being static, it does not go away with this button.
    LeagueSystem::customLevelPendingLoad = levelNumber;
    LevelSystem::ReloadFirstScene();
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::DebuglevelItem) {
    using Vantoro::DebuglevelItem;
    type.Field("levelNumber", &DebuglevelItem::levelNumber);
    type.Operation("Handle_OnClick", &DebuglevelItem::Handle_OnClick);
}
