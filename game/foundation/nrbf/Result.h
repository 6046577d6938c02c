#pragma once

#include "game/foundation/nrbf/Error.h"

#include <utility>
#include <variant>

namespace CommonUI::Nrbf {

/// A value or the error that prevented it.
template <class T> class Result {
public:
    Result(T value) : _state(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : _state(std::in_place_index<1>, std::move(error)) {}

    bool Ok() const { return _state.index() == 0; }
    explicit operator bool() const { return Ok(); }

    /// Only when Ok().
    T& Get() { return std::get<0>(_state); }
    const T& Get() const { return std::get<0>(_state); }
    T* operator->() { return &Get(); }
    const T* operator->() const { return &Get(); }
    T& operator*() { return Get(); }
    const T& operator*() const { return Get(); }

    /// Only when !Ok().
    const Error& GetError() const { return std::get<1>(_state); }

private:
    std::variant<T, Error> _state;
};

} // namespace CommonUI::Nrbf
