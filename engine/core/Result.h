#pragma once

#include <string>
#include <utility>
#include <variant>

namespace engine {

/// Why something could not be done, worded for the log.
struct Error {
    std::string message;
};

/// A value or the error that prevented it: the one shape of "this may fail" across the engine.
template <class T, class E = Error> class Result {
public:
    Result(T value) : _state(std::in_place_index<0>, std::move(value)) {}
    Result(E error) : _state(std::in_place_index<1>, std::move(error)) {}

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
    const E& GetError() const { return std::get<1>(_state); }

private:
    std::variant<T, E> _state;
};

} // namespace engine
