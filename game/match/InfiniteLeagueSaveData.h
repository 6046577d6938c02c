#pragma once

#include "game/foundation/SaveRecord.h"

#include <cstdint>
#include <vector>

/// The endless league's current pass: which countries are shown and which levels are played.
struct InfiniteLeagueSaveData {
    std::int32_t CurrentCountryIndex = 0;
    /// Never equal to CurrentCountryIndex.
    std::int32_t NextCountryIndex = 0;
    /// The level number to play at each position of the pass (a stored null array reads as empty).
    std::vector<std::int32_t> levelIndexes;
    std::int32_t coreSceneIndex = 0;

    bool operator==(const InfiniteLeagueSaveData&) const = default;
};

namespace CommonUI {
template <> struct SaveRecord<InfiniteLeagueSaveData> {
    static const std::shared_ptr<const Nrbf::RecordType>& Type();
    static Nrbf::Record ToRecord(const InfiniteLeagueSaveData& data);
    static InfiniteLeagueSaveData FromRecord(const Nrbf::Record& record);
};
} // namespace CommonUI
