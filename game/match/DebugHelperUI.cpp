/*
 * Fills a developer label once, at start, with the scene name the level system reports, or with a
 * fixed text when no level system is found.
 */
#include "game/match/DebugHelperUI.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "game/match/LevelSystem.h"

namespace Vantoro {

void DebugHelperUI::OnStart() {
    ENGINE_REQUIRE(levelNameText, Warning, "DebugHelperUI: no levelNameText to show the level in");
    LevelSystem* loader = engine::FindObjectOfType<LevelSystem>();
    levelNameText->SetText(loader ? loader->LevelSceneName() : std::string("no level loader"));
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::DebugHelperUI) {
    type.Field("levelNameText", &Vantoro::DebugHelperUI::levelNameText);
}
