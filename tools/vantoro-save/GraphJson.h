#pragma once

#include "game/foundation/nrbf/Graph.h"

#include <nlohmann/json.hpp>

namespace VantoroSave {

/// Any decoded object graph as JSON: {"root": value, "objects": {id: object}}. A class is
/// {"class", "library", "members"}, a one-dimensional array a JSON array, a string its text.
/// Objects referred to more than once, and objects nested deeper than a fixed limit, are written
/// once under "objects" and referred to as {"ref": id}, so shared objects, cycles and deep chains
/// give output of the graph's size and bounded nesting.
class GraphJson {
public:
    static constexpr int kMaxDepth = 32;

    static nlohmann::ordered_json Render(const CommonUI::Nrbf::Graph& graph);
    static nlohmann::ordered_json RenderPrimitive(const CommonUI::Nrbf::Primitive& primitive);
};

} // namespace VantoroSave
