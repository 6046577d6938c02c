/*
 * Turns a Record into the bytes of an object graph and back, with the RecordType as the schema on
 * both sides. Encoding walks the declared fields by index, adds nested objects to the Graph before
 * the object that holds them, and hands the finished graph to Encode. Decoding runs Decode first,
 * checks the root's class name, then looks up each declared field by name and fills a fresh
 * Record. Both walks recurse through record arrays and report trouble by throwing CodecFailure,
 * which the two public functions turn into an Error.
 */
#include "game/foundation/nrbf/RecordCodec.h"

#include "game/foundation/nrbf/Reader.h"
#include "game/foundation/nrbf/Writer.h"

namespace CommonUI::Nrbf {

namespace {

// Thrown inside this file only; depth of the work below is bounded by the nesting of the declared
// types, never by the input.
struct CodecFailure {
    // Becomes the Error's message unchanged; the catching function picks the code, InvalidGraph
    // for encoding and Malformed for decoding.
    std::string message;
};

// Relies on record.Fields() running parallel to type.Fields(): slot i must hold the alternative
// that the kind of field i calls for, since std::get throws on another one and EncodeRecord
// catches CodecFailure alone.
Value AddRecord(Graph& graph, const Record& record) {
    const RecordType& type = record.Type();
    // Values are matched to the layout's members by position, so the loop must push exactly one
    // value per field, in declaration order.
    ClassObject object{type.Layout(), {}, type.IsValueType()};
    object.values.reserve(type.Fields().size());
    for (std::size_t i = 0; i < type.Fields().size(); ++i) {
        const FieldDecl& field = type.Fields()[i];
        const Record::Field& stored = record.Fields()[i];
        switch (field.kind) {
        case FieldKind::Primitive:
            object.values.emplace_back(std::get<Primitive>(stored));
            break;
        case FieldKind::Enum:
            // An enumeration is an object of its own: the value 3 becomes a ClassObject with
            // enumLayout and the single value 3 for value__, and the field holds what AddClass
            // returns for it.
            object.values.push_back(
                graph.AddClass(ClassObject{field.enumLayout, {std::get<Primitive>(stored)}, true}));
            break;
        case FieldKind::String: {
            const auto& text = std::get<std::optional<std::string>>(stored);
            // An unset optional becomes a default Value, which stands for null; an empty string is
            // still added as a string.
            object.values.push_back(text ? graph.AddString(*text) : Value());
            break;
        }
        case FieldKind::Int32Array: {
            const auto& numbers = std::get<std::optional<std::vector<std::int32_t>>>(stored);
            // Null and empty stay apart: an unset optional yields a null value, while an empty
            // vector goes on to become an array of length zero.
            if (!numbers) {
                object.values.emplace_back();
                break;
            }
            std::vector<Value> elements(numbers->begin(), numbers->end());
            object.values.push_back(
                graph.AddArray(ArrayObject::Single(TypeInfo::Of(PrimitiveType::Int32), std::move(elements))));
            break;
        }
        case FieldKind::RecordArray: {
            const auto& items = std::get<std::optional<std::vector<Record>>>(stored);
            if (!items) {
                object.values.emplace_back();
                break;
            }
            const RecordType& itemType = *field.itemType;
            std::vector<Value> elements;
            elements.reserve(items->size());
            for (const Record& item : *items) {
                // The array names one element type for all its items, so an item must match the
                // declaration in full, field by field, and not just by class name.
                if (!(item.Type() == itemType))
                    throw CodecFailure{"field " + field.name + " of " + type.ClassName() + " holds a " +
                                       item.Type().ClassName() + " that is not its declared " +
                                       itemType.ClassName()};
                // The recursion ends because itemType is a copy taken when the field was declared,
                // so a type can't contain itself.
                elements.push_back(AddRecord(graph, item));
            }
            // The element type is the bare class name, whereas the member's type in the layout
            // carries "[]": items of class Unit give a member of type Unit[] and an array of
            // element type Unit.
            object.values.push_back(graph.AddArray(ArrayObject::Single(
                RecordType::ClassType(itemType.ClassName(), itemType.Library()), std::move(elements))));
            break;
        }
        }
    }
    return graph.AddClass(std::move(object));
}

// Names a field for error texts: field hp of class Unit gives "member hp of Unit".
std::string Where(const FieldDecl& field, const RecordType& type) {
    return "member " + field.name + " of " + type.ClassName();
}

// Filters by rank: lengths has one entry per dimension, so an array of 2 by 3 gives null just as a
// value that is no array does.
const ArrayObject* SingleArray(const Graph& graph, const Value& value) {
    const ArrayObject* array = graph.Array(value);
    return array && array->lengths.size() == 1 ? array : nullptr;
}

// Compares class names but not libraries. The name test matters for array items, which reach this
// function straight from the stream; the root has already passed the same test in DecodeRecord.
Record Bind(const Graph& graph, const ClassObject& object, const std::shared_ptr<const RecordType>& type) {
    if (object.info->name != type->ClassName())
        throw CodecFailure{"a " + object.info->name + " stands where a " + type->ClassName() + " belongs"};
    Record record(type);
    for (const FieldDecl& field : type->Fields()) {
        // Lookup by name makes the stream's member order irrelevant. A null pointer here means the
        // member is absent, which is an error, while a present member holding null is accepted for
        // strings and arrays.
        const Value* value = object.Member(field.name);
        if (!value) throw CodecFailure{Where(field, *type) + " is missing"};
        switch (field.kind) {
        case FieldKind::Primitive: {
            const Primitive* primitive = value->AsPrimitive();
            // The primitive type must match exactly; nothing is widened, so an Int16 under a field
            // declared Int32 is refused.
            if (!primitive || primitive->Type() != field.primitive)
                throw CodecFailure{Where(field, *type) + " is not a " +
                                   std::string(PrimitiveTypeName(field.primitive))};
            record.SetPrimitive(field.name, *primitive);
            break;
        }
        case FieldKind::Enum: {
            const ClassObject* boxed = graph.Class(*value);
            // Only the value__ member is read; the class name of the boxed enumeration isn't
            // compared with the declared enumType.
            const Value* inner = boxed ? boxed->Member("value__") : nullptr;
            const Primitive* primitive = inner ? inner->AsPrimitive() : nullptr;
            if (!primitive || !primitive->AsInt32())
                throw CodecFailure{Where(field, *type) + " is not an Int32 enumeration"};
            record.SetEnum(field.name, *primitive->AsInt32());
            break;
        }
        case FieldKind::String: {
            // Leaving the switch without a setter keeps the field as the new Record initialised
            // it.
            if (value->IsNull()) break;
            const std::string* text = graph.String(*value);
            if (!text) throw CodecFailure{Where(field, *type) + " is not a string"};
            record.SetString(field.name, *text);
            break;
        }
        case FieldKind::Int32Array: {
            if (value->IsNull()) break;
            const ArrayObject* array = SingleArray(graph, *value);
            if (!array || array->elementType.kind != BinaryType::Primitive ||
                array->elementType.primitive != PrimitiveType::Int32)
                throw CodecFailure{Where(field, *type) + " is not an Int32 array"};
            std::vector<std::int32_t> numbers;
            numbers.reserve(array->elements.size());
            for (const Value& element : array->elements)
                numbers.push_back(*element.AsPrimitive()->AsInt32());
            record.SetInt32Array(field.name, std::move(numbers));
            break;
        }
        case FieldKind::RecordArray: {
            if (value->IsNull()) break;
            const ArrayObject* array = SingleArray(graph, *value);
            // The array's own element type isn't examined; each item is checked by name when Bind
            // is called on it.
            if (!array) throw CodecFailure{Where(field, *type) + " is not an array"};
            std::vector<Record> items;
            items.reserve(array->elements.size());
            for (std::size_t i = 0; i < array->elements.size(); ++i) {
                const ClassObject* item = graph.Class(array->elements[i]);
                if (!item)
                    throw CodecFailure{"element " + std::to_string(i) + " of " + Where(field, *type) +
                                       " is not a record"};
                items.push_back(Bind(graph, *item, field.itemType));
            }
            record.SetRecords(field.name, std::move(items));
            break;
        }
        }
    }
    return record;
}

} // namespace

Result<std::vector<std::uint8_t>> EncodeRecord(const Record& record) {
    try {
        Graph graph;
        graph.root = AddRecord(graph, record);
        // Errors from Encode are returned as they are; the handler below covers failures raised
        // while the graph is being built.
        return Encode(graph);
    } catch (const CodecFailure& failure) {
        return Error{ErrorCode::InvalidGraph, 0, failure.message};
    }
}

Result<Record> DecodeRecord(std::span<const std::uint8_t> bytes,
                            const std::shared_ptr<const RecordType>& type) {
    auto graph = Decode(bytes);
    if (!graph) return graph.GetError();
    const ClassObject* root = graph->Class(graph->root);
    // Tested before Bind so that a foreign root gives WrongType; the same mismatch deeper down
    // gives Malformed.
    if (!root || root->info->name != type->ClassName())
        return Error{ErrorCode::WrongType, 0, "the root is not a " + type->ClassName()};
    try {
        return Bind(*graph, *root, type);
    } catch (const CodecFailure& failure) {
        return Error{ErrorCode::Malformed, 0, failure.message};
    }
}

} // namespace CommonUI::Nrbf
