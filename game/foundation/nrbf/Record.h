#pragma once

#include "game/foundation/nrbf/Primitive.h"
#include "game/foundation/nrbf/RecordType.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace CommonUI::Nrbf {

/// An object of a declared RecordType. Fields start as the platform's defaults: 0, false, null
/// strings and arrays. Naming a field that the type lacks, or using it as another kind, throws
/// std::invalid_argument.
class Record {
public:
    /// Primitive fields and enumerations hold a Primitive (an enumeration its Int32 value).
    using Field = std::variant<Primitive, std::optional<std::string>,
                               std::optional<std::vector<std::int32_t>>, std::optional<std::vector<Record>>>;

    explicit Record(std::shared_ptr<const RecordType> type);

    const RecordType& Type() const { return *_type; }
    const std::shared_ptr<const RecordType>& TypePointer() const { return _type; }
    const std::vector<Field>& Fields() const { return _fields; }

    const Primitive& GetPrimitive(std::string_view field) const;
    void SetPrimitive(std::string_view field, Primitive value);
    std::int32_t GetInt32(std::string_view field) const;
    void SetInt32(std::string_view field, std::int32_t value);
    bool GetBoolean(std::string_view field) const;
    void SetBoolean(std::string_view field, bool value);
    std::int32_t GetEnum(std::string_view field) const;
    void SetEnum(std::string_view field, std::int32_t value);

    const std::optional<std::string>& GetString(std::string_view field) const;
    void SetString(std::string_view field, std::optional<std::string> value);
    const std::optional<std::vector<std::int32_t>>& GetInt32Array(std::string_view field) const;
    void SetInt32Array(std::string_view field, std::optional<std::vector<std::int32_t>> value);
    const std::optional<std::vector<Record>>& GetRecords(std::string_view field) const;
    /// The items must be of the field's declared item type (checked when the record is encoded).
    void SetRecords(std::string_view field, std::optional<std::vector<Record>> value);
    std::optional<std::vector<Record>>& Records(std::string_view field);

    bool operator==(const Record& other) const;

private:
    std::size_t Index(std::string_view field, FieldKind kind) const;

    std::shared_ptr<const RecordType> _type;
    std::vector<Field> _fields;
};

} // namespace CommonUI::Nrbf
