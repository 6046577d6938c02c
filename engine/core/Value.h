/*
 * Holds one of six kinds of content in a variant. The constructors are implicit, so callers can
 * pass plain values where a Value is expected, and the As methods read them back.
 */
#pragma once

#include "engine/core/Object.h"

#include <optional>
#include <string>
#include <variant>

namespace engine {

/// A dynamic argument for operations called by name (scene-wired events, clip events, delayed calls).
class Value {
public:
    Value() = default;
    Value(bool v) : _v(v) {}
    Value(int v) : _v(v) {}
    Value(float v) : _v(v) {}
    // Narrowed to float, so precision is lost: 16777217.0 is stored as 16777216.
    Value(double v) : _v(static_cast<float>(v)) {}
    // Without this overload a string literal would turn into a bool, as pointer to bool outranks
    // the conversion to std::string. The pointer must not be null.
    Value(const char* v) : _v(std::string(v)) {}
    Value(std::string v) : _v(std::move(v)) {}
    Value(Object* v) : _v(Ref<Object>(v)) {}
    Value(Ref<Object> v) : _v(std::move(v)) {}

    bool IsNone() const { return std::holds_alternative<std::monostate>(_v); }
    std::optional<bool> AsBool() const;
    std::optional<int> AsInt() const;
    std::optional<float> AsFloat() const;
    std::optional<std::string> AsString() const;
    Object* AsObject() const;
    std::string Describe() const;

private:
    // monostate comes first so that a default-constructed Value holds nothing.
    std::variant<std::monostate, bool, int, float, std::string, Ref<Object>> _v;
};

} // namespace engine
