#pragma once

// Whether a number read from a file fits the type it is stored in. Converting a double that does not
// fit (1e300 into a float, -1e308 into an int) is undefined behaviour, so every reader asks first.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace engine {

/// True when `d` is finite and within a float's range.
inline bool FitsFloat(double d) {
    return std::isfinite(d) && std::fabs(d) <= static_cast<double>(FLT_MAX);
}

/// True when `d` is a whole number within the range of the integer type `I`.
template <class I> bool FitsInteger(double d) {
    static_assert(std::is_integral_v<I>);
    if (!std::isfinite(d) || d != std::floor(d)) return false;
    // The limits as doubles: the upper one rounds up to a power of two, so it is excluded.
    const double lo = static_cast<double>(std::numeric_limits<I>::min());
    const double hiExclusive = std::ldexp(1.0, std::numeric_limits<I>::digits);
    return d >= lo && d < hiExclusive;
}

/// True when the signed value `v` is within the range of the integer type `I`.
template <class I> bool FitsInteger(std::int64_t v) {
    static_assert(std::is_integral_v<I>);
    if constexpr (std::is_signed_v<I>)
        return v >= static_cast<std::int64_t>(std::numeric_limits<I>::min()) &&
               v <= static_cast<std::int64_t>(std::numeric_limits<I>::max());
    else
        return v >= 0 && static_cast<std::uint64_t>(v) <= std::numeric_limits<I>::max();
}

/// True when the unsigned value `v` is within the range of the integer type `I`.
template <class I> bool FitsInteger(std::uint64_t v) {
    static_assert(std::is_integral_v<I>);
    return v <= static_cast<std::uint64_t>(std::numeric_limits<I>::max());
}

} // namespace engine
