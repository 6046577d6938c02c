#pragma once

#include "game/foundation/nrbf/Graph.h"
#include "game/foundation/nrbf/Result.h"

#include <cstdint>
#include <span>

namespace CommonUI::Nrbf {

/// Reads one complete stream (header ... message end, nothing after it) into a graph.
/// The input is untrusted: any problem is a Malformed error naming the byte offset; nothing that
/// the input declares is allocated before the remaining bytes could hold it.
Result<Graph> Decode(std::span<const std::uint8_t> bytes);

} // namespace CommonUI::Nrbf
