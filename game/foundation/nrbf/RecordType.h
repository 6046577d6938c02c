#pragma once

#include "game/foundation/nrbf/ClassInfo.h"
#include "game/foundation/nrbf/Libraries.h"
#include "game/foundation/nrbf/Primitive.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CommonUI::Nrbf {

class RecordType;

enum class FieldKind : std::uint8_t {
    Primitive,
    String,
    Int32Array,
    /// An enumeration, stored as a record of its type holding the 32-bit value.
    Enum,
    /// An array of records of one declared type.
    RecordArray,
};

struct FieldDecl {
    std::string name;
    FieldKind kind = FieldKind::Primitive;
    PrimitiveType primitive = PrimitiveType::Int32;
    /// Enum: the enumeration's full type name and library (empty: the core library).
    std::string enumType;
    std::string enumLibrary;
    std::shared_ptr<const ClassInfo> enumLayout;
    /// RecordArray: the element type.
    std::shared_ptr<const RecordType> itemType;
};

/// A serializable record type of the game, declared by its full class name, library and ordered
/// fields, so that its objects can be stored and read back (see Record, EncodeRecord).
class RecordType {
public:
    explicit RecordType(std::string className, std::string library = std::string(kGameLibrary));

    RecordType& AddPrimitive(std::string name, PrimitiveType type);
    RecordType& AddInt32(std::string name) { return AddPrimitive(std::move(name), PrimitiveType::Int32); }
    RecordType& AddBoolean(std::string name) { return AddPrimitive(std::move(name), PrimitiveType::Boolean); }
    RecordType& AddString(std::string name);
    RecordType& AddInt32Array(std::string name);
    /// The enumeration's type lives in this record's library unless another library is given.
    RecordType& AddEnum(std::string name, std::string enumType,
                        std::optional<std::string> enumLibrary = std::nullopt);
    /// itemType is copied as it is now.
    RecordType& AddRecordArray(std::string name, const RecordType& itemType);
    /// A struct is written in place where it is used instead of being referenced.
    RecordType& SetValueType(bool valueType);

    const std::string& ClassName() const { return _className; }
    const std::string& Library() const { return _library; }
    bool IsValueType() const { return _valueType; }
    const std::vector<FieldDecl>& Fields() const { return _fields; }
    std::optional<std::size_t> FindField(std::string_view name) const;
    /// The class layout the record is written with.
    const std::shared_ptr<const ClassInfo>& Layout() const { return _layout; }
    /// As a member or element type: Class with library, or SystemClass for the core library.
    static TypeInfo ClassType(std::string name, const std::string& library);

    bool operator==(const RecordType& other) const;

private:
    RecordType& Add(FieldDecl field);

    std::string _className;
    std::string _library;
    bool _valueType = false;
    std::vector<FieldDecl> _fields;
    std::shared_ptr<const ClassInfo> _layout;
};

} // namespace CommonUI::Nrbf
