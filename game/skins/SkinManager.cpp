/*
 * Builds one runtime record per catalogue asset, lays the stored ownership over these records and
 * keeps both in step as skins are picked and bought. Init makes the records from the assets first
 * and then copies the stored flags in by position, so a loaded list is brought into catalogue
 * order before that copy. Selecting finds the record by ID and type, changes it, hands the change
 * to SkinDataSaver and then raises a static event. Each level load replays the selection, which
 * raises that event again for the objects of the new scene.
 */
#include "game/skins/SkinManager.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"
#include "game/economy/GameEconomy.h"
#include "game/match/LevelSystem.h"
#include "game/skins/SkinDataSaver.h"

namespace Vantoro {

namespace {
const char* SkinTypeName(SkinType type) {
    return type == SkinType::Ball ? "Ball" : "Character";
}
} // namespace

void SkinManager::OnCreate() {
    CommonUI::Singleton<SkinManager>::OnCreate();
    // An instance that is being destroyed after the base's step builds no catalogue and adds no
    // listener; _listening stays false, so OnDestroy has nothing to remove.
    if (IsDestroying()) return;
    Init();
    LevelSystem::SceneLoadedAsync.Add(this, &SkinManager::Handle_LevelLoadedAsync);
    _listening = true;
}

void SkinManager::OnDestroy() {
    if (_listening) LevelSystem::SceneLoadedAsync.Remove(this, &SkinManager::Handle_LevelLoadedAsync);
    _listening = false;
}

void SkinManager::ResetStatics() {
    onNewSkinSelected.Clear();
    onNewSkinBought.Clear();
}

void SkinManager::Init() {
    // GetSkin hands out pointers into _skins, so a second build would leave them dangling; the
    // flag turns later calls into no-ops.
    if (_isInitialized) return;
    _isInitialized = true;
    _skins.clear();
    _skins.reserve(skinAssets.size());
    for (const auto& asset : skinAssets) {
        if (!asset) {
            engine::Log::Error("SkinManager: a catalogue entry names no skin asset; it is left out");
            continue;
        }
        // Icons are drawn from the skin's own model (unless the asset brings one) when the shop first
        // shows them.
        _skins.emplace_back(asset);
    }
    // With no record to load, both selections start at ID 0 and the saver is given the records
    // just as the assets made them.
    if (!SkinDataSaver::Load()) {
        SelectedBallSkinID = 0;
        SelectedCharacterSkinID = 0;
        SkinDataSaver::InitialSave(_skins);
    } else {
        MatchStoredListToCatalogue();
    }
    const auto& stored = SkinDataSaver::SkinSaveData().data;
    // Both sizes bound the copy, so neither list is read past its end. If balls 3 and 5 were both
    // stored as in use, the later one, 5, would end as the selected ID.
    for (size_t i = 0; i < _skins.size() && i < stored.size(); ++i) {
        SkinData& skin = _skins[i];
        skin.SetIsUnlocked(stored[i].IsUnlocked);
        skin.SetIsInUse(stored[i].IsInUsed);
        if (!skin.IsInUse()) continue;
        (skin.type == SkinType::Ball ? SelectedBallSkinID : SelectedCharacterSkinID) = skin.ID;
        onNewSkinSelected.Invoke(skin);
    }
}

// The stored list is read by position. A catalogue that grew or was reordered since the record was
// written would hand one skin's ownership to another, or read past the list's end: such a list is
// rebuilt in catalogue order, each skin keeping what was stored under its own ID and type.
void SkinManager::MatchStoredListToCatalogue() {
    auto& stored = SkinDataSaver::SkinSaveData().data;
    bool matches = stored.size() == _skins.size();
    // Stops at the first difference: stored IDs 0, 1, 2 against catalogue IDs 0, 2, 1 fail at
    // index 1.
    for (size_t i = 0; matches && i < stored.size(); ++i)
        matches = stored[i].skinID == _skins[i].ID && stored[i].type == _skins[i].type;
    if (matches) return;
    engine::Log::Warning("SkinManager: the stored skins do not match the catalogue; each skin keeps its "
                         "stored state by ID, new skins start as on a first start");
    std::vector<SkinSaveDataItem> rebuilt;
    rebuilt.reserve(_skins.size());
    for (const SkinData& skin : _skins) {
        // A skin with no stored item keeps the unlocked state its asset gave it and is not in use.
        SkinSaveDataItem item{skin.ID, skin.type, skin.IsUnlocked(), false};
        // The old list is searched while it is still in place; that is why the new one grows in a
        // separate vector and replaces it only after the loop. Stored items without a catalogue
        // skin are dropped there.
        if (const SkinSaveDataItem* old = SkinDataSaver::GetLoadedSkinData(skin.ID, skin.type)) {
            item.IsUnlocked = old->IsUnlocked || skin.IsUnlocked();
            item.IsInUsed = old->IsInUsed;
        }
        rebuilt.push_back(item);
    }
    stored = std::move(rebuilt);
    SkinDataSaver::Save();
}

SkinData* SkinManager::GetSkin(std::int32_t id, SkinType type) {
    for (SkinData& skin : _skins)
        if (skin.ID == id && skin.type == type) return &skin;
    return nullptr;
}

void SkinManager::UseSkin(SkinData* skin) {
    if (!skin) return;
    for (SkinData& other : _skins)
        if (other.type == skin->type) other.SetIsInUse(false);
    skin->SetIsInUse(true);
}

void SkinManager::SelectSkin(std::int32_t skinID, SkinType type) {
    SkinData* skin = GetSkin(skinID, type);
    if (!skin) {
        engine::Log::Errorf("SkinManager: no {} skin with ID {} in the catalogue; the selection stays",
                            SkinTypeName(type), skinID);
        return;
    }
    UseSkin(skin);
    SkinDataSaver::SetSkinInUse(skinID, type);
    (type == SkinType::Ball ? SelectedBallSkinID : SelectedCharacterSkinID) = skin->ID;
    onNewSkinSelected.Invoke(*skin);
}

void SkinManager::BuySkin(std::int32_t skinID, SkinType type) {
    SkinData* skin = GetSkin(skinID, type);
    if (!skin) {
        engine::Log::Errorf("SkinManager: no {} skin with ID {} to buy", SkinTypeName(type), skinID);
        return;
    }
    skin->SetIsUnlocked(true);
    // A gem price wins over a coin price: a skin with gemPrice 5 and price 100 costs 5 gems and no
    // coins.
    if (skin->gemPrice != 0)
        GameEconomy::SetGem(GameEconomy::Gem() - skin->gemPrice);
    else
        GameEconomy::SetCoin(GameEconomy::Coin() - skin->price);
    SelectSkin(skinID, type);
    SkinDataSaver::UnlockSkin(skinID, type);
    // Comes last, when the balance, the selection and the stored unlock are done, so listeners
    // read the finished state.
    onNewSkinBought.Invoke(skinID);
}

void SkinManager::Handle_LevelLoadedAsync() {
    SelectSkin(SelectedBallSkinID, SkinType::Ball);
    SelectSkin(SelectedCharacterSkinID, SkinType::Character);
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::SkinManager) {
    using Vantoro::SkinManager;
    type.Field("skinAssets", &SkinManager::skinAssets);
    type.Field("SelectedCharacterSkinID", &SkinManager::SelectedCharacterSkinID);
    type.Field("SelectedBallSkinID", &SkinManager::SelectedBallSkinID);
    type.Operation("Handle_LevelLoadedAsync", &SkinManager::Handle_LevelLoadedAsync);
}
