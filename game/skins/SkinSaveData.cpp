/*
 * Turns the stored skin list into a serialisable record and back, leaving each element to the
 * item's own SaveRecord and keeping the list's order both ways.
 */
#include "game/skins/SkinSaveData.h"

namespace CommonUI {

using ItemRecord = SaveRecord<Vantoro::SkinSaveDataItem>;

const std::shared_ptr<const Nrbf::RecordType>& SaveRecord<Vantoro::SkinSaveData>::Type() {
    // Built on the first call and shared by later ones. The field name "data" must stay the same
    // here, in ToRecord and in FromRecord.
    static const std::shared_ptr<const Nrbf::RecordType> type = [] {
        auto declared = std::make_shared<Nrbf::RecordType>("Vantoro.SkinSaveData");
        declared->AddRecordArray("data", *ItemRecord::Type());
        return declared;
    }();
    return type;
}

Nrbf::Record SaveRecord<Vantoro::SkinSaveData>::ToRecord(const Vantoro::SkinSaveData& saved) {
    std::vector<Nrbf::Record> items;
    items.reserve(saved.data.size());
    for (const Vantoro::SkinSaveDataItem& item : saved.data)
        items.push_back(ItemRecord::ToRecord(item));
    Nrbf::Record record(Type());
    record.SetRecords("data", std::move(items));
    return record;
}

Vantoro::SkinSaveData SaveRecord<Vantoro::SkinSaveData>::FromRecord(const Nrbf::Record& record) {
    Vantoro::SkinSaveData saved;
    // Without an array the result keeps its empty list.
    if (const auto& items = record.GetRecords("data")) {
        saved.data.reserve(items->size());
        for (const Nrbf::Record& item : *items)
            saved.data.push_back(ItemRecord::FromRecord(item));
    }
    return saved;
}

} // namespace CommonUI
