/*
 * Ties a held value to its stream type code and name, and checks decimal text. The type is derived
 * from the position of the variant's active alternative, so the table here must keep the order of
 * Primitive::Storage.
 */
#include "game/foundation/nrbf/Primitive.h"

#include <array>

namespace CommonUI::Nrbf {

namespace {
// Indexed by the alternative's position in Primitive::Storage.
constexpr std::array<PrimitiveType, std::variant_size_v<Primitive::Storage>> kTypeOfAlternative = {
    PrimitiveType::Boolean, PrimitiveType::Byte,   PrimitiveType::Char,     PrimitiveType::Decimal,
    PrimitiveType::Double,  PrimitiveType::Int16,  PrimitiveType::Int32,    PrimitiveType::Int64,
    PrimitiveType::SByte,   PrimitiveType::Single, PrimitiveType::TimeSpan, PrimitiveType::DateTime,
    PrimitiveType::UInt16,  PrimitiveType::UInt32, PrimitiveType::UInt64,
};
} // namespace

// The reader tests raw bytes with this before casting them, so later switches on the enum see
// listed values only.
bool IsPrimitiveType(std::uint8_t code) {
    return code >= 1 && code <= 16 && code != 4;
}

std::string_view PrimitiveTypeName(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean:
        return "Boolean";
    case PrimitiveType::Byte:
        return "Byte";
    case PrimitiveType::Char:
        return "Char";
    case PrimitiveType::Decimal:
        return "Decimal";
    case PrimitiveType::Double:
        return "Double";
    case PrimitiveType::Int16:
        return "Int16";
    case PrimitiveType::Int32:
        return "Int32";
    case PrimitiveType::Int64:
        return "Int64";
    case PrimitiveType::SByte:
        return "SByte";
    case PrimitiveType::Single:
        return "Single";
    case PrimitiveType::TimeSpan:
        return "TimeSpan";
    case PrimitiveType::DateTime:
        return "DateTime";
    case PrimitiveType::UInt16:
        return "UInt16";
    case PrimitiveType::UInt32:
        return "UInt32";
    case PrimitiveType::UInt64:
        return "UInt64";
    }
    return "?";
}

// For "-12.50" the scan starts at 1, takes two digits up to index 3, steps over the point and
// takes two more to reach the end at 6.
bool IsDecimalText(std::string_view text) {
    std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    // Advances i past a run of digits and returns how many there were.
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i - start;
    };
    // Rejects empty text, a lone "-" and a missing integer part such as ".5".
    if (digits() == 0) return false;
    if (i == text.size()) return true;
    if (text[i++] != '.') return false;
    // digits() has to run first because it moves i to the end that the second test checks; "5."
    // fails on the first test, "5.0x" on the second.
    return digits() > 0 && i == text.size();
}

// A held int32 is alternative 6, and entry 6 of the table is Int32.
PrimitiveType Primitive::Type() const {
    return kTypeOfAlternative[_value.index()];
}

// No widening takes place: a held Int16 or Byte gives nullopt, not its value.
std::optional<std::int32_t> Primitive::AsInt32() const {
    if (const auto* v = Get<std::int32_t>()) return *v;
    return std::nullopt;
}

// Numbers are not converted either; an Int32 of 1 gives nullopt.
std::optional<bool> Primitive::AsBoolean() const {
    if (const auto* v = Get<bool>()) return *v;
    return std::nullopt;
}

} // namespace CommonUI::Nrbf
