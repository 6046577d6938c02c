/*
 * A plain value type for RGBA arithmetic and blending, with text parsers that return an empty
 * optional when they have no colour to give.
 */
#pragma once

#include "engine/core/Mathf.h"

#include <optional>
#include <string_view>

namespace engine {

/// Linear RGBA colour with components in 0..1.
struct Color {
    // Alpha starts at 1, so a default Color is opaque black and differs from clear().
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    // Blends alpha like the other channels, without premultiplying: white to clear at 0.5 gives
    // (0.5, 0.5, 0.5, 0.5), a darker grey as well as a fade.
    static Color Lerp(Color x, Color y, float t) {
        t = Mathf::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    /// "#rgb", "#rrggbb" or "#rrggbbaa".
    static std::optional<Color> FromHex(std::string_view hex);
    /// Names rich text accepts ("red", "lime", "orange", ...).
    static std::optional<Color> FromName(std::string_view name);

    Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Scales alpha too, and no operator clamps: white plus white has every component at 2.
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    // The tolerance absorbs rounding but makes equality non-transitive, so it doesn't suit hashed
    // keys.
    bool operator==(Color o) const {
        return Mathf::Abs(r - o.r) < 1e-4f && Mathf::Abs(g - o.g) < 1e-4f && Mathf::Abs(b - o.b) < 1e-4f &&
               Mathf::Abs(a - o.a) < 1e-4f;
    }
};

} // namespace engine
