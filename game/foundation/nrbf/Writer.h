#pragma once

#include "game/foundation/nrbf/Graph.h"
#include "game/foundation/nrbf/Result.h"

#include <cstdint>
#include <vector>

namespace CommonUI::Nrbf {

/// Writes a graph the way the runtime's formatter lays it out: ids from one counter (root 1),
/// each library just before the first record that needs it, reference-type objects as references
/// with their records following breadth first, strings in place the first time, value types in
/// place with negative ids, repeated classes as ClassWithId, runs of null array elements folded.
/// A graph that breaks the declared types, or shares or nests a value-type object in itself, is an
/// InvalidGraph error.
Result<std::vector<std::uint8_t>> Encode(const Graph& graph);

} // namespace CommonUI::Nrbf
