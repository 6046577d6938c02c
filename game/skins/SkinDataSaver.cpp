/*
 * Keeps the skin ownership record in one static copy and writes it to the save store. Load or
 * InitialSave fills that copy first; lookups then read it, and changes edit it in memory before
 * storing the whole record.
 */
#include "game/skins/SkinDataSaver.h"

#include "engine/core/Log.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/SaveSystem.h"

namespace Vantoro {

bool SkinDataSaver::Load() {
    auto loaded = CommonUI::SaveSystem::Load<Vantoro::SkinSaveData>(SaveKeys::SkinData);
    if (!loaded) {
        // A missing file is a normal first start and stays silent; a file that exists but does not
        // load is logged.
        if (CommonUI::SaveSystem::FileExists(SaveKeys::SkinData))
            engine::Log::Error(
                "SkinDataSaver: the stored skins could not be read; the catalogue starts as on "
                "a first start");
        return false;
    }
    skinSaveData = std::move(*loaded);
    return true;
}

void SkinDataSaver::InitialSave(const std::vector<SkinData>& skins) {
    skinSaveData.data.clear();
    skinSaveData.data.reserve(skins.size());
    for (const SkinData& skin : skins)
        skinSaveData.data.push_back({skin.ID, skin.type, skin.IsUnlocked(), skin.IsInUse()});
    Save();
}

void SkinDataSaver::Save() {
    CommonUI::SaveSystem::Save(SaveKeys::SkinData, skinSaveData);
}

// The pointer leads into the record's vector, so Load, InitialSave or ResetStatics can leave it
// dangling.
SkinSaveDataItem* SkinDataSaver::GetLoadedSkinData(std::int32_t skinID, SkinType type) {
    for (SkinSaveDataItem& item : skinSaveData.data)
        if (item.skinID == skinID && item.type == type) return &item;
    return nullptr;
}

bool SkinDataSaver::IsUnlocked(std::int32_t skinID, SkinType type) {
    const SkinSaveDataItem* item = GetLoadedSkinData(skinID, type);
    return item && item->IsUnlocked;
}

void SkinDataSaver::UnlockSkin(std::int32_t skinID, SkinType type) {
    if (SkinSaveDataItem* item = GetLoadedSkinData(skinID, type)) item->IsUnlocked = true;
    Save();
}

void SkinDataSaver::SetSkinInUse(std::int32_t skinID, SkinType type) {
    for (SkinSaveDataItem& item : skinSaveData.data) {
        if (item.type != type) continue;
        // An ID the record does not hold leaves no skin of this type in use.
        item.IsInUsed = item.skinID == skinID;
    }
    Save();
}

} // namespace Vantoro
