/*
 * Turns a decoded object graph into JSON in two passes. The first counts how often each object is
 * referred to. The second walks from the root and either nests an object in place or leaves its id
 * there and queues it. Queued objects are rendered afterwards, and as each of them can queue
 * others, the work ends when the queue runs empty. The counts, the named flags and the queue
 * belong to one rendering and are not reused.
 */
#include "tools/vantoro-save/GraphJson.h"

#include <cmath>
#include <deque>
#include <string>
#include <type_traits>
#include <vector>

namespace VantoroSave {

using namespace CommonUI::Nrbf;
using Json = nlohmann::ordered_json;

namespace {

// Encodes one UTF-16 unit as one to three bytes of UTF-8. For example, 0x20AC splits into 2, 2 and
// 0x2C (its top 4, middle 6 and low 6 bits), which gives the bytes E2 82 AC. A surrogate has no
// valid encoding by itself, so RenderPrimitive handles those before calling this.
std::string Utf8(char16_t unit) {
    std::string out;
    if (unit < 0x80) {
        out += static_cast<char>(unit);
    } else if (unit < 0x800) {
        out += static_cast<char>(0xC0 | (unit >> 6));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (unit >> 12));
        out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    }
    return out;
}

template <class F> Json Floating(F value) {
    // JSON has no literal for NaN or the infinities, and the library would write them as null, so
    // they become strings.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return static_cast<double>(value);
}

const char* ShapeName(ArrayShape shape) {
    switch (shape) {
    case ArrayShape::Single:
        return "Single";
    case ArrayShape::Jagged:
        return "Jagged";
    case ArrayShape::Rectangular:
        return "Rectangular";
    case ArrayShape::SingleOffset:
        return "SingleOffset";
    case ArrayShape::JaggedOffset:
        return "JaggedOffset";
    case ArrayShape::RectangularOffset:
        return "RectangularOffset";
    }
    return "Unknown";
}

class Renderer {
public:
    // Counting must be finished before rendering starts, because Render has to know at the first
    // meeting whether an object is shared. The root counts as a reference too: in a cycle A to B
    // to A, A reaches 2 and is named instead of being nested inside itself.
    explicit Renderer(const Graph& graph)
        : _graph(graph), _references(graph.Size(), 0), _named(graph.Size()) {
        Count(graph.root);
        for (std::uint32_t i = 0; i < graph.Size(); ++i) {
            const Graph::Object& object = graph.At(ObjectRef{i});
            if (const auto* record = std::get_if<ClassObject>(&object))
                for (const Value& value : record->values)
                    Count(value);
            else if (const auto* array = std::get_if<ArrayObject>(&object))
                for (const Value& value : array->elements)
                    Count(value);
        }
    }

    Json Run() {
        Json out;
        out["root"] = Render(_graph.root, 0);
        Json objects = Json::object();
        // Each named object is written once, from depth 0, so nesting stays below the limit.
        while (!_queue.empty()) {
            const std::uint32_t index = _queue.front();
            _queue.pop_front();
            // Goes straight to RenderObject, since Render would answer with just the id again for
            // a shared object.
            objects[std::to_string(index)] = RenderObject(index, 0);
        }
        if (!objects.empty()) out["objects"] = std::move(objects);
        return out;
    }

private:
    void Count(const Value& value) {
        // An id outside the graph is skipped here; Render writes it as missing.
        if (const auto ref = value.AsObject(); ref && ref->index < _references.size())
            ++_references[ref->index];
    }

    Json Render(const Value& value, int depth) {
        if (value.IsNull()) return nullptr;
        if (const Primitive* primitive = value.AsPrimitive()) return GraphJson::RenderPrimitive(*primitive);
        const ObjectRef ref = *value.AsObject();
        if (ref.index >= _graph.Size()) return Json{{"ref", ref.index}, {"missing", true}};
        // Strings are settled before the counts are looked at, so a shared string is repeated in
        // place.
        if (const std::string* text = _graph.String(value)) return *text;
        // An object met at depth 32 is queued even if it has a single reference.
        if (_references[ref.index] > 1 || depth >= GraphJson::kMaxDepth) {
            if (!_named[ref.index]) {
                // Set when the object is queued, not when it is rendered, so further references
                // met in between do not queue it twice.
                _named[ref.index] = true;
                _queue.push_back(ref.index);
            }
            return Json{{"ref", ref.index}};
        }
        return RenderObject(ref.index, depth);
    }

    Json RenderObject(std::uint32_t index, int depth) {
        const Graph::Object& object = _graph.At(ObjectRef{index});
        if (const auto* record = std::get_if<ClassObject>(&object)) {
            Json out;
            out["class"] = record->info ? record->info->name : std::string();
            if (record->info && !record->info->library.empty()) out["library"] = record->info->library;
            Json members = Json::object();
            for (std::size_t i = 0; i < record->values.size(); ++i) {
                // Appended, not "#" + text: g++ 12 misreads that at -O3 (-Wrestrict).
                std::string name = "#";
                // A value without a matching member name is named by its position, so the third
                // one becomes "#2".
                if (record->info && i < record->info->members.size())
                    name = record->info->members[i].name;
                else
                    name += std::to_string(i);
                members[name] = Render(record->values[i], depth + 1);
            }
            out["members"] = std::move(members);
            return out;
        }
        if (const auto* array = std::get_if<ArrayObject>(&object)) {
            Json elements = Json::array();
            for (const Value& element : array->elements)
                elements.push_back(Render(element, depth + 1));
            // The other shapes keep their lengths, without which a 2 by 3 and a 3 by 2 array of
            // six elements would look the same.
            if (array->shape == ArrayShape::Single) return elements;
            Json out;
            out["shape"] = ShapeName(array->shape);
            out["lengths"] = array->lengths;
            if (!array->lowerBounds.empty()) out["lowerBounds"] = array->lowerBounds;
            out["elements"] = std::move(elements);
            return out;
        }
        return std::get<StringObject>(object).text;
    }

    const Graph& _graph;
    std::vector<std::uint32_t> _references;
    std::vector<bool> _named;
    std::deque<std::uint32_t> _queue;
};

} // namespace

Json GraphJson::RenderPrimitive(const Primitive& primitive) {
    return std::visit(
        [](const auto& value) -> Json {
            using V = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<V, char16_t>) {
                // Half of a surrogate pair is written as its number: 0xD83D becomes {"char":
                // 55357}.
                if (value >= 0xD800 && value <= 0xDFFF) return Json{{"char", static_cast<int>(value)}};
                return Utf8(value);
            } else if constexpr (std::is_same_v<V, Decimal>) {
                return Json{{"decimal", value.text}};
            } else if constexpr (std::is_same_v<V, TimeSpan>) {
                return Json{{"timeSpanTicks", value.ticks}};
            } else if constexpr (std::is_same_v<V, DateTime>) {
                return Json{{"dateTimeTicks", value.Ticks()}, {"kind", value.Kind()}};
            } else if constexpr (std::is_floating_point_v<V>) {
                // Tested before the signed branch, because is_signed_v also holds for floating
                // types and the cast there would drop the fraction.
                return Floating(value);
            } else if constexpr (std::is_same_v<V, bool>) {
                // Without its own branch a bool would fall through to the unsigned case and come
                // out as 0 or 1.
                return value;
            } else if constexpr (std::is_signed_v<V>) {
                return static_cast<std::int64_t>(value);
            } else {
                return static_cast<std::uint64_t>(value);
            }
        },
        primitive.Raw());
}

Json GraphJson::Render(const Graph& graph) {
    return Renderer(graph).Run();
}

} // namespace VantoroSave
