#pragma once

#include "game/foundation/nrbf/Record.h"
#include "game/foundation/nrbf/Result.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace CommonUI::Nrbf {

/// The record as the root of a stream, with its arrays and nested records.
Result<std::vector<std::uint8_t>> EncodeRecord(const Record& record);

/// Binds the root by class name and each declared field by member name (extra members are
/// ignored). WrongType when the root is not a record of that class; Malformed when it is but a
/// member is missing or holds another kind of value.
Result<Record> DecodeRecord(std::span<const std::uint8_t> bytes,
                            const std::shared_ptr<const RecordType>& type);

} // namespace CommonUI::Nrbf
