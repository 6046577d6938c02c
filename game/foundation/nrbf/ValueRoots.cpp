/*
 * Wraps one integer or string in a single-object graph for Encode, and takes it back out of the
 * graph that Decode returns. Errors from Decode pass through unchanged.
 */
#include "game/foundation/nrbf/ValueRoots.h"

#include "game/foundation/nrbf/Reader.h"
#include "game/foundation/nrbf/Writer.h"

#include <memory>

namespace CommonUI::Nrbf {

namespace {
// Built on the first call and then shared, so repeated encodes reuse one layout object.
const std::shared_ptr<const ClassInfo>& BoxedInt32() {
    static const auto info = std::make_shared<const ClassInfo>(
        ClassInfo{"System.Int32", {}, {{"m_value", TypeInfo::Of(PrimitiveType::Int32)}}, true});
    return info;
}
} // namespace

Result<std::vector<std::uint8_t>> EncodeInt32Root(std::int32_t value) {
    Graph graph;
    // As the root, the boxed value gets the positive id 1; the writer gives negative ids only to
    // value types nested in a slot.
    graph.root = graph.AddClass(ClassObject{BoxedInt32(), {Primitive(value)}, true});
    return Encode(graph);
}

Result<std::int32_t> DecodeInt32Root(std::span<const std::uint8_t> bytes) {
    auto graph = Decode(bytes);
    if (!graph) return graph.GetError();
    const ClassObject* root = graph->Class(graph->root);
    // A failed step yields null, so a missing root, another class or a missing member all reach
    // the single WrongType check below.
    const Value* value = root && root->info->name == "System.Int32" ? root->Member("m_value") : nullptr;
    const Primitive* primitive = value ? value->AsPrimitive() : nullptr;
    const auto result = primitive ? primitive->AsInt32() : std::nullopt;
    if (!result) return Error{ErrorCode::WrongType, 0, "the root is not an Int32"};
    return *result;
}

Result<std::vector<std::uint8_t>> EncodeStringRoot(const std::string& value) {
    Graph graph;
    graph.root = graph.AddString(value);
    return Encode(graph);
}

Result<std::string> DecodeStringRoot(std::span<const std::uint8_t> bytes) {
    auto graph = Decode(bytes);
    if (!graph) return graph.GetError();
    const std::string* text = graph->String(graph->root);
    if (!text) return Error{ErrorCode::WrongType, 0, "the root is not a string"};
    return *text;
}

} // namespace CommonUI::Nrbf
