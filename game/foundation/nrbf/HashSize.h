#pragma once

#include <cstdint>

namespace CommonUI::Nrbf {

/// The bucket counts the runtime's generic dictionary uses; a stored dictionary records its own.
class HashSize {
public:
    /// The smallest prime of the runtime's table that is at least min (computed beyond the table).
    static std::int32_t Prime(std::int32_t min);
    /// The bucket count after growing a full dictionary of count entries.
    static std::int32_t Expanded(std::int32_t count);
};

} // namespace CommonUI::Nrbf
