#pragma once

#include "game/skins/SkinData.h"
#include "game/skins/SkinSaveData.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Vantoro {

/// The stored skin ownership: loads and writes the "SData" record of the save store.
class SkinDataSaver {
public:
    /// The record as loaded or last built.
    static Vantoro::SkinSaveData& SkinSaveData() { return skinSaveData; }

    /// Reads the stored record; false when there is none (missing or unreadable).
    static bool Load();
    /// A new record from the runtime records, stored at once.
    static void InitialSave(const std::vector<SkinData>& skins);
    static void Save();
    /// The first stored item of that ID and type, or null.
    static SkinSaveDataItem* GetLoadedSkinData(std::int32_t skinID, SkinType type);
    /// False for a skin the record does not hold.
    static bool IsUnlocked(std::int32_t skinID, SkinType type);
    static void UnlockSkin(std::int32_t skinID, SkinType type);
    /// That skin in use, every other of its type not; then stored.
    static void SetSkinInUse(std::int32_t skinID, SkinType type);

    /// Forgets the loaded record (tests start as a new process).
    static void ResetStatics() { skinSaveData = {}; }

private:
    static inline Vantoro::SkinSaveData skinSaveData;
};

} // namespace Vantoro
