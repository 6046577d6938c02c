#pragma once

#include "game/foundation/nrbf/Result.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace CommonUI::Nrbf {

/// One 32-bit integer as the whole stream (the runtime boxes it: a System.Int32 record).
Result<std::vector<std::uint8_t>> EncodeInt32Root(std::int32_t value);
/// WrongType when the stream holds something other than a boxed Int32.
Result<std::int32_t> DecodeInt32Root(std::span<const std::uint8_t> bytes);

/// One string as the whole stream.
Result<std::vector<std::uint8_t>> EncodeStringRoot(const std::string& value);
/// WrongType when the stream's root is not a string.
Result<std::string> DecodeStringRoot(std::span<const std::uint8_t> bytes);

} // namespace CommonUI::Nrbf
