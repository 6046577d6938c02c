/*
 * Holds one skin's stored ownership as plain values, with the conversion that lets it be saved.
 */
#pragma once

#include "game/foundation/SaveRecord.h"
#include "game/skins/SkinType.h"

#include <cstdint>

namespace Vantoro {

/// The stored ownership of one catalogue skin.
struct SkinSaveDataItem {
    // IDs are looked up together with the type, so a ball and a character may share a number.
    std::int32_t skinID = 0;
    SkinType type = SkinType::Character;
    bool IsUnlocked = false;
    bool IsInUsed = false;

    bool operator==(const SkinSaveDataItem&) const = default;
};

} // namespace Vantoro

namespace CommonUI {
template <> struct SaveRecord<Vantoro::SkinSaveDataItem> {
    static const std::shared_ptr<const Nrbf::RecordType>& Type();
    static Nrbf::Record ToRecord(const Vantoro::SkinSaveDataItem& item);
    static Vantoro::SkinSaveDataItem FromRecord(const Nrbf::Record& record);
};
} // namespace CommonUI
