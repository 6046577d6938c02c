#pragma once

#include "game/foundation/nrbf/Primitive.h"

#include <cstdint>
#include <optional>
#include <variant>

namespace CommonUI::Nrbf {

/// Handle of an object (class, array or string) inside its Graph.
struct ObjectRef {
    std::uint32_t index = 0;
    bool operator==(const ObjectRef&) const = default;
};

/// A member or array element: null, a primitive held in place, or one of the graph's objects.
/// Two values holding the same ObjectRef share that object.
class Value {
public:
    Value() = default;
    Value(Primitive primitive) : _value(std::move(primitive)) {}
    Value(ObjectRef object) : _value(object) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(_value); }
    const Primitive* AsPrimitive() const { return std::get_if<Primitive>(&_value); }
    std::optional<ObjectRef> AsObject() const {
        if (const auto* ref = std::get_if<ObjectRef>(&_value)) return *ref;
        return std::nullopt;
    }

    bool operator==(const Value&) const = default;

private:
    std::variant<std::monostate, Primitive, ObjectRef> _value;
};

} // namespace CommonUI::Nrbf
