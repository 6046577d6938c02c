/*
 * Two-component float arithmetic, passed by value and built on a few shared pieces: lengths come
 * from the squared length, and subtraction serves distance, movement and comparison. Equality has
 * a tolerance, which matters wherever vectors are compared or searched for.
 */
#pragma once

#include "engine/core/Mathf.h"

namespace engine {

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 right() { return {1, 0}; }

    float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return Mathf::Sqrt(SqrMagnitude()); }
    Vector2 Normalized() const {
        float m = Magnitude();
        // Too short a vector has no reliable direction and gives zero instead of a division by
        // almost nothing; (3, 4) has length 5 and gives (0.6, 0.8).
        return m > 1e-5f ? Vector2(x / m, y / m) : zero();
    }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        // Keeps the result between a and b even when t overshoots.
        t = Mathf::Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // Lands exactly on the target once it is within maxDelta. From (0, 0) towards (3, 4) with a
    // step of 2, the factor is 2 / 5 and the result (1.2, 1.6). A negative step moves away from
    // the target.
    static Vector2 MoveTowards(Vector2 cur, Vector2 target, float maxDelta) {
        Vector2 d = target - cur;
        float m = d.Magnitude();
        if (m <= maxDelta || m == 0.0f) return target;
        return cur + d * (maxDelta / m);
    }
    static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        float sq = v.SqrMagnitude();
        // Comparing squares avoids a square root for vectors already short enough; this requires
        // maxLength not to be negative, as squaring hides its sign.
        if (sq > maxLength * maxLength) return v.Normalized() * maxLength;
        return v;
    }
    /// Unsigned angle in degrees.
    static float Angle(Vector2 from, Vector2 to) {
        float denom = Mathf::Sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        // A zero vector has no direction, so the angle is reported as 0 rather than dividing by
        // zero.
        if (denom < 1e-15f) return 0.0f;
        // Rounding can push the quotient for parallel vectors slightly past 1, where the arc
        // cosine would be NaN; the clamp prevents that.
        return Mathf::Acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }

    Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    Vector2 operator-() const { return {-x, -y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    /// Equal when closer than 1e-5 (squared distance below 1e-10).
    bool operator==(Vector2 o) const { return (*this - o).SqrMagnitude() < 1e-10f; }
    // The tolerance makes equality non-transitive: x values 0, 0.000008 and 0.000016 are equal to
    // their neighbours, yet the first and last differ.
    bool operator!=(Vector2 o) const { return !(*this == o); }
};
inline Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

} // namespace engine
