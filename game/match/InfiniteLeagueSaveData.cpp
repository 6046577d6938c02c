/*
 * Converts the endless league's save data to and from a record with named fields. Type declares
 * the layout, ToRecord fills a record of that type and FromRecord reads it back, so the four field
 * names must agree across all three.
 */
#include "game/match/InfiniteLeagueSaveData.h"

namespace CommonUI {

const std::shared_ptr<const Nrbf::RecordType>& SaveRecord<InfiniteLeagueSaveData>::Type() {
    // Built on the first call and shared afterwards; C++ runs this initialiser once even when
    // several threads arrive together.
    static const std::shared_ptr<const Nrbf::RecordType> type = [] {
        auto declared = std::make_shared<Nrbf::RecordType>("InfiniteLeagueSaveData");
        declared->AddInt32("CurrentCountryIndex")
            .AddInt32("NextCountryIndex")
            .AddInt32Array("levelIndexes")
            .AddInt32("coreSceneIndex");
        return declared;
    }();
    return type;
}

Nrbf::Record SaveRecord<InfiniteLeagueSaveData>::ToRecord(const InfiniteLeagueSaveData& data) {
    Nrbf::Record record(Type());
    record.SetInt32("CurrentCountryIndex", data.CurrentCountryIndex);
    record.SetInt32("NextCountryIndex", data.NextCountryIndex);
    record.SetInt32Array("levelIndexes", data.levelIndexes);
    record.SetInt32("coreSceneIndex", data.coreSceneIndex);
    return record;
}

InfiniteLeagueSaveData SaveRecord<InfiniteLeagueSaveData>::FromRecord(const Nrbf::Record& record) {
    InfiniteLeagueSaveData data;
    data.CurrentCountryIndex = record.GetInt32("CurrentCountryIndex");
    data.NextCountryIndex = record.GetInt32("NextCountryIndex");
    // From here on a null array and an empty one look the same, and a later ToRecord passes on an
    // empty vector.
    data.levelIndexes = record.GetInt32Array("levelIndexes").value_or(std::vector<std::int32_t>{});
    data.coreSceneIndex = record.GetInt32("coreSceneIndex");
    return data;
}

} // namespace CommonUI
