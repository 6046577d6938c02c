/*
 * Fills a level picker with one button per playable level, then hides the picker. OnStart copies
 * the template under the parent, stores the level number in the copy's DebuglevelItem and points
 * the button's click at that item. Missing references are logged and leave the list empty.
 */
#include "game/match/CustomLevelLoader.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/match/DebuglevelItem.h"
#include "game/match/GameLevelListSettings.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Vantoro {

void CustomLevelLoader::OnStart() {
    if (!parent || !levelButtonTemplate) {
        engine::Log::Error(
            "CustomLevelLoader: needs a parent and a levelButtonTemplate; the picker stays empty");
    } else {
        GameLevelListSettings* levels = GameLevelListSettings::Instance();
        for (int i = 1; i <= levels->LevelCount(); ++i) {
            // Explicit names start at index 0, which is no level: the count runs one past the last name.
            try {
                // Called only to see whether it throws; the name is not used.
                levels->GetLevelSceneName(i);
            } catch (const std::out_of_range&) {
                break;
            }
            engine::SceneObject* button = engine::Instantiate(*levelButtonTemplate, parent.Get());
            if (!button) break; // the loader has logged why
            button->SetName(fmt::format("Level {}", i));
            auto* item = button->GetComponentInChildren<DebuglevelItem>(true);
            // The template may lack the item, so one is added to the button's root object.
            if (!item) item = button->AddComponent<DebuglevelItem>();
            item->levelNumber = i;
            if (auto* label = button->GetComponentInChildren<engine::Text>(true))
                label->SetText(fmt::format("Level {}", i));
            // The target is the item's own object, which may be a child of the button. Class and
            // method are given as strings, so renaming either in code will not be caught by the
            // compiler here.
            if (auto* click = button->GetComponentInChildren<engine::Button>(true))
                click->onClick.calls.push_back({engine::Ref<engine::SceneObject>(&item->sceneObject()),
                                                "Vantoro::DebuglevelItem",
                                                "Handle_OnClick",
                                                {},
                                                false});
            else
                engine::Log::Errorf("CustomLevelLoader: the level button template has no Button (level {})",
                                    i);
        }
    }
    // Runs in both cases, so the picker starts hidden even when nothing was built.
    sceneObject().SetActive(false);
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::CustomLevelLoader) {
    using Vantoro::CustomLevelLoader;
    type.Field("parent", &CustomLevelLoader::parent);
    type.Field("levelButtonTemplate", &CustomLevelLoader::levelButtonTemplate);
}
