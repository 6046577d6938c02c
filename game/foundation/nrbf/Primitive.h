#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace CommonUI::Nrbf {

/// Primitive type codes of the stream (4 is unused; 17 Null and 18 String are not values here).
enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

/// True for the codes above; false for 0, 4, 17, 18 and anything larger.
bool IsPrimitiveType(std::uint8_t code);
std::string_view PrimitiveTypeName(PrimitiveType type);
/// The invariant form a decimal is stored in: optional '-', digits, optionally '.' and digits.
bool IsDecimalText(std::string_view text);

/// A duration in 100-nanosecond ticks.
struct TimeSpan {
    std::int64_t ticks = 0;
    bool operator==(const TimeSpan&) const = default;
};

/// The stored 64-bit form: ticks in the low 62 bits, the kind (0 unspecified, 1 UTC, 2 local) above.
struct DateTime {
    std::uint64_t raw = 0;
    std::int64_t Ticks() const { return static_cast<std::int64_t>(raw & 0x3FFFFFFFFFFFFFFFull); }
    int Kind() const { return static_cast<int>(raw >> 62); }
    bool operator==(const DateTime&) const = default;
};

/// A decimal is stored as its invariant text ("-12.50").
struct Decimal {
    std::string text;
    bool operator==(const Decimal&) const = default;
};

/// One primitive value with its exact stream type.
class Primitive {
public:
    using Storage =
        std::variant<bool, std::uint8_t, char16_t, Decimal, double, std::int16_t, std::int32_t, std::int64_t,
                     std::int8_t, float, TimeSpan, DateTime, std::uint16_t, std::uint32_t, std::uint64_t>;

    template <class T, std::size_t... I> static constexpr bool IsAlternative(std::index_sequence<I...>) {
        return (std::is_same_v<T, std::variant_alternative_t<I, Storage>> || ...);
    }

    Primitive() : _value(std::int32_t{0}) {}
    /// Only the exact alternative types convert, so Primitive(1) is an Int32 and Primitive(true) a Boolean.
    template <class T>
    requires(IsAlternative<T>(std::make_index_sequence<std::variant_size_v<Storage>>{})) Primitive(T value)
        : _value(std::in_place_type<T>, std::move(value)) {}

    PrimitiveType Type() const;
    template <class T> const T* Get() const { return std::get_if<T>(&_value); }
    const Storage& Raw() const { return _value; }

    std::optional<std::int32_t> AsInt32() const;
    std::optional<bool> AsBoolean() const;

    bool operator==(const Primitive&) const = default;

private:
    Storage _value;
};

} // namespace CommonUI::Nrbf
