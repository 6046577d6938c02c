/*
 * Fills a shop panel with one entry for each catalogue skin of the menu's type and asks for a
 * layout pass afterwards. The entries are made once, in OnStart, from the manager's live records;
 * showing the menu again only repeats the layout request.
 */
#include "game/skins/SkinSelectMenu.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UIRect.h"
#include "game/skins/SkinManager.h"
#include "game/skins/SkinUIVisualItem.h"

namespace Vantoro {

void SkinSelectMenu::OnStart() {
    SkinManager* manager = SkinManager::Instance();
    if (!manager || !SkinUIVisualTemplate || !SkinSelectPanel) {
        engine::Log::Error("SkinSelectMenu: the list needs its entry template and its panel");
        return;
    }
    // Taken by reference because the entry keeps the record's address; a copy would be gone after
    // its turn of the loop.
    for (SkinData& skin : manager->Skins()) {
        if (skin.type != type) continue;
        engine::SceneObject* entry =
            engine::Instantiate(*SkinUIVisualTemplate, &SkinSelectPanel->transform());
        if (!entry) continue;
        entry->SetName("Skin " + skin.skinName);
        if (auto* item = entry->GetComponent<SkinUIVisualItem>())
            item->Init(skin);
        else
            engine::Log::Error("SkinSelectMenu: the entry template carries no SkinUIVisualItem");
    }
    UpdateLayout();
}

void SkinSelectMenu::OnEnable() {
    // Called by name after a tenth of a second, which is why UpdateLayout is registered as an
    // operation below.
    Invoke("UpdateLayout", 0.1f);
}

void SkinSelectMenu::UpdateLayout() {
    if (!layout) return;
    if (auto* rect = layout->GetComponent<engine::UIRect>())
        engine::LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::SkinSelectMenu) {
    using Vantoro::SkinSelectMenu;
    type.Field("skinType", &SkinSelectMenu::type); // "type" names the component class in data files
    type.Field("SkinUIVisualTemplate", &SkinSelectMenu::SkinUIVisualTemplate);
    type.Field("SkinSelectPanel", &SkinSelectMenu::SkinSelectPanel);
    type.Field("layout", &SkinSelectMenu::layout);
    type.Operation("UpdateLayout", &SkinSelectMenu::UpdateLayout);
}
