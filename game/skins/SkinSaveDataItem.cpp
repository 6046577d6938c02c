/*
 * Maps one skin's stored ownership to a typed record and back, field by field, under a record type
 * that is declared once and then shared.
 */
#include "game/skins/SkinSaveDataItem.h"

namespace CommonUI {

const std::shared_ptr<const Nrbf::RecordType>& SaveRecord<Vantoro::SkinSaveDataItem>::Type() {
    static const std::shared_ptr<const Nrbf::RecordType> type = [] {
        auto declared = std::make_shared<Nrbf::RecordType>("Vantoro.SkinSaveDataItem");
        // The names and kinds declared here are the ones ToRecord sets and FromRecord reads, so a
        // field is renamed or retyped in all three together.
        declared->AddInt32("skinID")
            .AddEnum("type", "Vantoro.SkinType")
            .AddBoolean("IsUnlocked")
            .AddBoolean("IsInUsed");
        return declared;
    }();
    return type;
}

Nrbf::Record SaveRecord<Vantoro::SkinSaveDataItem>::ToRecord(const Vantoro::SkinSaveDataItem& item) {
    Nrbf::Record record(Type());
    record.SetInt32("skinID", item.skinID);
    // The enum travels as its 32-bit number, Ball as 1; FromRecord casts it back.
    record.SetEnum("type", static_cast<std::int32_t>(item.type));
    record.SetBoolean("IsUnlocked", item.IsUnlocked);
    record.SetBoolean("IsInUsed", item.IsInUsed);
    return record;
}

Vantoro::SkinSaveDataItem SaveRecord<Vantoro::SkinSaveDataItem>::FromRecord(const Nrbf::Record& record) {
    Vantoro::SkinSaveDataItem item;
    item.skinID = record.GetInt32("skinID");
    item.type = static_cast<Vantoro::SkinType>(record.GetEnum("type"));
    item.IsUnlocked = record.GetBoolean("IsUnlocked");
    item.IsInUsed = record.GetBoolean("IsInUsed");
    return item;
}

} // namespace CommonUI
