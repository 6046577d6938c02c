/*
 * Applies the chosen skin tone to the skin changers found in the scene and keeps the choice in the
 * save store. Button clicks, the delayed start and each skin change all end in
 * OnClick_SkinColorButton, so the stored index and the shown tone move together. OnStart has to
 * seed the store before loadSkinColor reads it.
 */
#include "game/skins/SkinColorSelect.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "game/foundation/SaveSystem.h"
#include "game/skins/SkinChanger.h"
#include "game/skins/SkinManager.h"

namespace Vantoro {

namespace {
constexpr const char* Key = "SkinColor";
} // namespace

void SkinColorSelect::OnStart() {
    if (!CommonUI::SaveSystem::HasKey(Key)) CommonUI::SaveSystem::SetInt(Key, DefaultColor);
    for (size_t i = 0; i < skinColorButtons.size(); ++i) {
        engine::Button* button = skinColorButtons[i].Get();
        // An empty entry is skipped but still uses up its index, so later buttons keep their
        // colours.
        if (!button) continue;
        const int index = static_cast<int>(i);
        button->clicked.AddListener(this,
                                    std::function<void()>([this, index] { OnClick_SkinColorButton(index); }));
    }
    SkinManager::onNewSkinSelected.Add(this, &SkinColorSelect::Handle_onNewSkinSelected);
    _listening = true;
    Invoke("loadSkinColor", 1.0f);
}

void SkinColorSelect::OnDestroy() {
    // The flag covers an object destroyed before OnStart subscribed it.
    if (_listening) SkinManager::onNewSkinSelected.Remove(this, &SkinColorSelect::Handle_onNewSkinSelected);
    for (auto& b : skinColorButtons)
        if (b) b->clicked.RemoveAll(this);
    _listening = false;
}

// After the new character model exists.
void SkinColorSelect::Handle_onNewSkinSelected(const SkinData&) {
    // Ball skins come through here too; the stored tone is then simply applied again.
    Invoke("loadSkinColor", 0.01f);
}

void SkinColorSelect::loadSkinColor() {
    OnClick_SkinColorButton(CommonUI::SaveSystem::GetInt(Key));
}

void SkinColorSelect::OnClick_SkinColorButton(int colorIndex) {
    CommonUI::SaveSystem::SetInt(Key, colorIndex);
    std::optional<engine::Material> material;
    // An index outside the list is still stored, but the material stays empty and ChangeSkinColor
    // then leaves the models as they are.
    if (colorIndex >= 0 && colorIndex < static_cast<int>(skinColors.size())) {
        material.emplace();
        material->color = skinColors[static_cast<size_t>(colorIndex)];
    }
    for (SkinChanger* changer : engine::FindObjectsOfType<SkinChanger>())
        changer->ChangeSkinColor(material);
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::SkinColorSelect) {
    using Vantoro::SkinColorSelect;
    type.Field("skinColorButtons", &SkinColorSelect::skinColorButtons);
    type.Field("skinColors", &SkinColorSelect::skinColors);
    type.Operation("OnClick_SkinColorButton", &SkinColorSelect::OnClick_SkinColorButton);
    type.Operation("loadSkinColor", &SkinColorSelect::loadSkinColor);
}
