/*
 * Reads a dynamic value as a wanted type, converting between some of the number-like kinds and
 * returning an empty result where no conversion is offered. Text is never parsed into a number,
 * nor a number turned into text, except by Describe, which words any held value for messages.
 */
#include "engine/core/Value.h"

#include <fmt/format.h>

namespace engine {

// Any int other than 0 is true; a float is not accepted.
std::optional<bool> Value::AsBool() const {
    if (auto p = std::get_if<bool>(&_v)) return *p;
    if (auto p = std::get_if<int>(&_v)) return *p != 0;
    return std::nullopt;
}
std::optional<int> Value::AsInt() const {
    if (auto p = std::get_if<int>(&_v)) return *p;
    if (auto p = std::get_if<bool>(&_v)) return *p ? 1 : 0;
    // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (auto p = std::get_if<float>(&_v)) return static_cast<int>(*p);
    return std::nullopt;
}
// Unlike AsInt, this refuses a bool.
std::optional<float> Value::AsFloat() const {
    if (auto p = std::get_if<float>(&_v)) return *p;
    if (auto p = std::get_if<int>(&_v)) return static_cast<float>(*p);
    return std::nullopt;
}
std::optional<std::string> Value::AsString() const {
    if (auto p = std::get_if<std::string>(&_v)) return *p;
    return std::nullopt;
}
// Null can mean that another kind is held or that the reference itself yields null; Describe tells
// the two apart.
Object* Value::AsObject() const {
    if (auto p = std::get_if<Ref<Object>>(&_v)) return p->Get();
    return nullptr;
}
std::string Value::Describe() const {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            // The tests must be constexpr because the lambda is compiled for each kind held, and a
            // call such as v->name() would not compile for an int. Int and float reach the last
            // branch.
            if constexpr (std::is_same_v<V, std::monostate>)
                return "none";
            else if constexpr (std::is_same_v<V, bool>)
                return v ? "true" : "false";
            else if constexpr (std::is_same_v<V, std::string>)
                return "\"" + v + "\"";
            else if constexpr (std::is_same_v<V, Ref<Object>>)
                return v ? "object " + v->name() : "null object";
            else
                return fmt::format("{}", v);
        },
        _v);
}

} // namespace engine
