#pragma once

#include "game/foundation/SaveRecord.h"
#include "game/skins/SkinSaveDataItem.h"

#include <vector>

namespace Vantoro {

/// The stored ownership of the skin catalogue: one item per catalogue skin, in catalogue order
/// (a stored null array reads as empty).
struct SkinSaveData {
    std::vector<SkinSaveDataItem> data;

    bool operator==(const SkinSaveData&) const = default;
};

} // namespace Vantoro

namespace CommonUI {
template <> struct SaveRecord<Vantoro::SkinSaveData> {
    static const std::shared_ptr<const Nrbf::RecordType>& Type();
    static Nrbf::Record ToRecord(const Vantoro::SkinSaveData& saved);
    static Vantoro::SkinSaveData FromRecord(const Nrbf::Record& record);
};
} // namespace CommonUI
