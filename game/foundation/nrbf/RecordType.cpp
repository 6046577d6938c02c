/*
 * Builds the schema of a record one field at a time and keeps the matching class layout in step
 * with it. The typed Add functions fill a FieldDecl and pass it to the private Add, which rejects
 * repeated names, derives the member's TypeInfo and extends both the field list and the layout.
 * Codecs depend on index i meaning the same member in both.
 */
#include "game/foundation/nrbf/RecordType.h"

#include <stdexcept>

namespace CommonUI::Nrbf {

// The layout is built from the members, as the parameters have been moved from by then. This needs
// _className and _library to stay declared before _layout in the class.
RecordType::RecordType(std::string className, std::string library)
    : _className(std::move(className)), _library(std::move(library)),
      _layout(std::make_shared<const ClassInfo>(ClassInfo{_className, _library, {}, true})) {}

TypeInfo RecordType::ClassType(std::string name, const std::string& library) {
    return library.empty() ? TypeInfo::SystemClass(std::move(name))
                           : TypeInfo::Class(std::move(name), library);
}

RecordType& RecordType::Add(FieldDecl field) {
    // Checked before anything is changed, so a repeated name leaves the type as it was.
    if (FindField(field.name)) throw std::invalid_argument("field " + field.name + " is declared twice");
    TypeInfo type;
    switch (field.kind) {
    case FieldKind::Primitive:
        type = TypeInfo::Of(field.primitive);
        break;
    case FieldKind::String:
        type = TypeInfo::String();
        break;
    case FieldKind::Int32Array:
        type = TypeInfo::PrimitiveArray(PrimitiveType::Int32);
        break;
    case FieldKind::Enum:
        type = ClassType(field.enumType, field.enumLibrary);
        break;
    case FieldKind::RecordArray:
        type = ClassType(field.itemType->ClassName() + "[]", field.itemType->Library());
        break;
    }
    // The layout is copied and replaced, not edited, because objects and copied types may share
    // the old one; they keep the members it had when they took it.
    ClassInfo layout = *_layout;
    // The name is copied here since field itself is moved into _fields two steps later.
    layout.members.push_back(MemberInfo{field.name, std::move(type)});
    _layout = std::make_shared<const ClassInfo>(std::move(layout));
    _fields.push_back(std::move(field));
    return *this;
}

// Leaves kind alone: a new FieldDecl already starts as FieldKind::Primitive.
RecordType& RecordType::AddPrimitive(std::string name, PrimitiveType type) {
    FieldDecl field;
    field.name = std::move(name);
    field.primitive = type;
    return Add(std::move(field));
}

RecordType& RecordType::AddString(std::string name) {
    FieldDecl field;
    field.name = std::move(name);
    field.kind = FieldKind::String;
    return Add(std::move(field));
}

RecordType& RecordType::AddInt32Array(std::string name) {
    FieldDecl field;
    field.name = std::move(name);
    field.kind = FieldKind::Int32Array;
    return Add(std::move(field));
}

RecordType& RecordType::AddEnum(std::string name, std::string enumType,
                                std::optional<std::string> enumLibrary) {
    FieldDecl field;
    field.name = std::move(name);
    field.kind = FieldKind::Enum;
    field.enumType = std::move(enumType);
    // No library given means this record's own; an explicitly empty one is kept and makes
    // ClassType produce a system class.
    field.enumLibrary = enumLibrary ? std::move(*enumLibrary) : _library;
    // Enumerations are stored as a record with the one member value__.
    field.enumLayout = std::make_shared<const ClassInfo>(ClassInfo{
        field.enumType, field.enumLibrary, {{"value__", TypeInfo::Of(PrimitiveType::Int32)}}, true});
    return Add(std::move(field));
}

RecordType& RecordType::AddRecordArray(std::string name, const RecordType& itemType) {
    FieldDecl field;
    field.name = std::move(name);
    field.kind = FieldKind::RecordArray;
    // The copy freezes the element type, so fields added to itemType afterwards don't show up
    // here, and passing a type to itself still gives a finite declaration.
    field.itemType = std::make_shared<const RecordType>(itemType);
    return Add(std::move(field));
}

RecordType& RecordType::SetValueType(bool valueType) {
    _valueType = valueType;
    return *this;
}

std::optional<std::size_t> RecordType::FindField(std::string_view name) const {
    for (std::size_t i = 0; i < _fields.size(); ++i)
        if (_fields[i].name == name) return i;
    return std::nullopt;
}

// Field order counts: the same fields declared in another order make a different type. The layouts
// are left out because they are derived from what is compared.
bool RecordType::operator==(const RecordType& other) const {
    if (this == &other) return true;
    if (_className != other._className || _library != other._library || _valueType != other._valueType ||
        _fields.size() != other._fields.size())
        return false;
    for (std::size_t i = 0; i < _fields.size(); ++i) {
        const FieldDecl& a = _fields[i];
        const FieldDecl& b = other._fields[i];
        if (a.name != b.name || a.kind != b.kind || a.primitive != b.primitive || a.enumType != b.enumType ||
            a.enumLibrary != b.enumLibrary)
            return false;
        // Kinds are equal at this point, so both sides have an itemType to dereference.
        if (a.kind == FieldKind::RecordArray && !(*a.itemType == *b.itemType)) return false;
    }
    return true;
}

} // namespace CommonUI::Nrbf
