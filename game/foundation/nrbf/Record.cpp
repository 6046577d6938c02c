/*
 * Stores the values of one object in a vector of variants that runs parallel to the field list of
 * its shared type. The constructor gives each slot a default whose variant alternative follows
 * from the field's kind. The named accessors then go through one lookup that turns a name into a
 * slot number and refuses a wrong kind. Because the setters keep a slot's alternative unchanged,
 * the getters can use std::get without a test of their own.
 */
#include "game/foundation/nrbf/Record.h"

#include <stdexcept>

namespace CommonUI::Nrbf {

namespace {

Primitive DefaultOf(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean:
        return false;
    case PrimitiveType::Byte:
        return std::uint8_t{0};
    case PrimitiveType::Char:
        return char16_t{0};
    case PrimitiveType::Decimal:
        return Decimal{"0"};
    case PrimitiveType::Double:
        return 0.0;
    case PrimitiveType::Int16:
        return std::int16_t{0};
    case PrimitiveType::Int32:
        return std::int32_t{0};
    case PrimitiveType::Int64:
        return std::int64_t{0};
    case PrimitiveType::SByte:
        return std::int8_t{0};
    case PrimitiveType::Single:
        return 0.0f;
    case PrimitiveType::TimeSpan:
        return TimeSpan{};
    case PrimitiveType::DateTime:
        return DateTime{};
    case PrimitiveType::UInt16:
        return std::uint16_t{0};
    case PrimitiveType::UInt32:
        return std::uint32_t{0};
    case PrimitiveType::UInt64:
        return std::uint64_t{0};
    }
    // Reached only when the value matches none of the cases above; an Int32 zero then stands in.
    return std::int32_t{0};
}

} // namespace

Record::Record(std::shared_ptr<const RecordType> type) : _type(std::move(type)) {
    // Tests the member, because the parameter has already been moved from and is null by now.
    if (!_type) throw std::invalid_argument("a record needs a type");
    _fields.reserve(_type->Fields().size());
    // Slot i must belong to declared field i, so each case appends exactly one entry. A kind that
    // appended nothing would shift the slots of the fields after it.
    for (const FieldDecl& field : _type->Fields()) {
        switch (field.kind) {
        case FieldKind::Primitive:
            _fields.emplace_back(DefaultOf(field.primitive));
            break;
        case FieldKind::Enum:
            // GetEnum relies on this being an Int32 from the start.
            _fields.emplace_back(Primitive(std::int32_t{0}));
            break;
        case FieldKind::String:
            // An empty optional is the null string, which is distinct from a string of length
            // zero.
            _fields.emplace_back(std::optional<std::string>());
            break;
        case FieldKind::Int32Array:
            _fields.emplace_back(std::optional<std::vector<std::int32_t>>());
            break;
        case FieldKind::RecordArray:
            _fields.emplace_back(std::optional<std::vector<Record>>());
            break;
        }
    }
}

std::size_t Record::Index(std::string_view field, FieldKind kind) const {
    const auto index = _type->FindField(field);
    if (!index) throw std::invalid_argument(_type->ClassName() + " has no field " + std::string(field));
    // An enumeration also sits in a Primitive, yet it is refused here when asked for as
    // FieldKind::Primitive, so it is reachable only through GetEnum and SetEnum.
    if (_type->Fields()[*index].kind != kind)
        throw std::invalid_argument("field " + std::string(field) + " of " + _type->ClassName() +
                                    " is another kind");
    return *index;
}

const Primitive& Record::GetPrimitive(std::string_view field) const {
    return std::get<Primitive>(_fields[Index(field, FieldKind::Primitive)]);
}

void Record::SetPrimitive(std::string_view field, Primitive value) {
    const std::size_t index = Index(field, FieldKind::Primitive);
    // The type must match exactly and nothing is converted: SetInt32 on an Int16 field throws,
    // even for the value 5. The check precedes the assignment, so a refused value leaves the field
    // as it was.
    if (value.Type() != _type->Fields()[index].primitive)
        throw std::invalid_argument("field " + std::string(field) + " holds " +
                                    std::string(PrimitiveTypeName(_type->Fields()[index].primitive)));
    _fields[index] = std::move(value);
}

std::int32_t Record::GetInt32(std::string_view field) const {
    const auto value = GetPrimitive(field).AsInt32();
    if (!value) throw std::invalid_argument("field " + std::string(field) + " is not an Int32");
    return *value;
}

void Record::SetInt32(std::string_view field, std::int32_t value) {
    SetPrimitive(field, value);
}

bool Record::GetBoolean(std::string_view field) const {
    const auto value = GetPrimitive(field).AsBoolean();
    if (!value) throw std::invalid_argument("field " + std::string(field) + " is not a Boolean");
    return *value;
}

void Record::SetBoolean(std::string_view field, bool value) {
    SetPrimitive(field, value);
}

std::int32_t Record::GetEnum(std::string_view field) const {
    // Dereferenced without a test because only the constructor and SetEnum write these slots, and
    // both store an Int32.
    return *std::get<Primitive>(_fields[Index(field, FieldKind::Enum)]).AsInt32();
}

void Record::SetEnum(std::string_view field, std::int32_t value) {
    _fields[Index(field, FieldKind::Enum)] = Primitive(value);
}

const std::optional<std::string>& Record::GetString(std::string_view field) const {
    return std::get<std::optional<std::string>>(_fields[Index(field, FieldKind::String)]);
}

void Record::SetString(std::string_view field, std::optional<std::string> value) {
    _fields[Index(field, FieldKind::String)] = std::move(value);
}

const std::optional<std::vector<std::int32_t>>& Record::GetInt32Array(std::string_view field) const {
    return std::get<std::optional<std::vector<std::int32_t>>>(_fields[Index(field, FieldKind::Int32Array)]);
}

void Record::SetInt32Array(std::string_view field, std::optional<std::vector<std::int32_t>> value) {
    _fields[Index(field, FieldKind::Int32Array)] = std::move(value);
}

const std::optional<std::vector<Record>>& Record::GetRecords(std::string_view field) const {
    return std::get<std::optional<std::vector<Record>>>(_fields[Index(field, FieldKind::RecordArray)]);
}

void Record::SetRecords(std::string_view field, std::optional<std::vector<Record>> value) {
    _fields[Index(field, FieldKind::RecordArray)] = std::move(value);
}

// Gives access for editing in place, without copying the array out and back. The optional may be
// null, so give it a vector before adding items.
std::optional<std::vector<Record>>& Record::Records(std::string_view field) {
    return std::get<std::optional<std::vector<Record>>>(_fields[Index(field, FieldKind::RecordArray)]);
}

// Types are compared by value, so records built from separate but equal type objects can match.
// Nested records are compared through this same operator, and a null array differs from an empty
// one.
bool Record::operator==(const Record& other) const {
    return *_type == *other._type && _fields == other._fields;
}

} // namespace CommonUI::Nrbf
